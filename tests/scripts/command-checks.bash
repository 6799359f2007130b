# What the scripts that run the program's commands share; sourced after they
# set `program`. A scratch folder removed at exit (read-only files in it too),
# `fail` and its count in `failures`, `run` (the program without a display,
# its output in $scratch/out and $scratch/err, its exit status in `status`) and
# `expect_refused`.
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() {
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$program" "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
}
# A refusal: the status, nothing on standard output, one line on standard
# error with the program's prefix and holding `part`.
expect_refused() {
  local want=$1 part=$2
  shift 2
  run "$@"
  [ "$status" -eq "$want" ] || fail "$*: status $status, not $want: $(cat "$scratch/err")"
  [ ! -s "$scratch/out" ] || fail "$*: wrote to standard output"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$*: not one line: $(cat -A "$scratch/err")"
  grep -q '^e2pr4sim: ' "$scratch/err" || fail "$*: no 'e2pr4sim: ' prefix: $(cat "$scratch/err")"
  grep -qF -- "$part" "$scratch/err" || fail "$*: no '$part' in: $(cat "$scratch/err")"
}
