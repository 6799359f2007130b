#!/usr/bin/env bash
# Without a usable display, `make run`'s starter and the program itself fail
# with status 1 and one line naming the display tried and the Debian packages of
# a virtual one; the options that need no window still never open a display.
set -u
program=${1:?usage: check-run-without-display.sh PROGRAM}
run_program=$(dirname "$0")/../../scripts/run-program
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A display number no server has: the GUI tests' private servers run beside
# this test and take low numbers, so a fixed one could answer.
absent=4057
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do absent=$((absent + 1)); done

# The display each case leaves the program, and what its line must name.
cases=(
  "unset|DISPLAY is not set"
  "|DISPLAY is empty"
  ":$absent|':$absent'"
  "unix:nowhere/:3|'unix:nowhere/:3'"
)
for entry in "${cases[@]}"; do
  display=${entry%%|*}
  named=${entry#*|}
  for starter in run-program program; do
    command=("$program")
    [ "$starter" = run-program ] && command=(bash "$run_program" "$program")
    if [ "$display" = unset ]; then
      env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "${command[@]}" >"$scratch/out" 2>&1
    else
      env -u WAYLAND_DISPLAY DISPLAY="$display" timeout 10 "${command[@]}" >"$scratch/out" 2>&1
    fi
    status=$?
    what="$starter, DISPLAY $display"
    [ "$status" -eq 1 ] || fail "$what: status $status"
    [ "$(wc -l <"$scratch/out")" -eq 1 ] || fail "$what: expected one line: $(cat "$scratch/out")"
    line=$(cat "$scratch/out")
    case $line in
      *"$named"*"xvfb"*"xauth"*"xvfb-run"*"$program"*) ;;
      *) fail "$what: does not name the display and what to install: $line" ;;
    esac
  done
done

# A display that cannot be opened is never tried by the options that need none.
for options in --help --version "--export $scratch/export --runs 1 --no-png"; do
  # shellcheck disable=SC2086
  DISPLAY=:$absent timeout 30 "$program" $options >"$scratch/out" 2>&1
  status=$?
  [ "$status" -eq 0 ] || fail "$options with DISPLAY=:$absent: status $status: $(cat "$scratch/out")"
  grep -qi 'xvfb-run\|open display' "$scratch/out" && fail "$options with DISPLAY=:$absent tried the display: $(cat "$scratch/out")"
done

[ "$failures" -eq 0 ] && echo "ok: no display"
[ "$failures" -eq 0 ]
