#!/usr/bin/env bash
# The program's command line answered without a display: help and version on
# standard output with status 0, anything unknown refused in one line on
# standard error with status 2, and no window tried in any case.
set -u
program=${1:?usage: check-command-line.sh PROGRAM VERSION}
version=${2:?usage: check-command-line.sh PROGRAM VERSION}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the program with no display; a program that waited for one would be killed.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$program" "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
}

for option in --help -h; do
  run "$option"
  [ "$status" -eq 0 ] || fail "$option: status $status"
  head -n1 "$scratch/out" | grep -q '^Usage: e2pr4sim' || fail "$option: no usage line"
  grep -q -- '--version' "$scratch/out" || fail "$option: --version not listed"
  [ ! -s "$scratch/err" ] || fail "$option: wrote to standard error: $(cat "$scratch/err")"
done

run --version
[ "$status" -eq 0 ] || fail "--version: status $status"
[ "$(head -n1 "$scratch/out")" = "e2pr4sim $version" ] || fail "--version: first line '$(head -n1 "$scratch/out")'"
sed -n 2p "$scratch/out" | grep -q 'MIT' || fail "--version: no licence line"

check_refused() {
  local named=$1
  shift
  run "$@"
  [ "$status" -eq 2 ] || fail "$*: status $status"
  [ ! -s "$scratch/out" ] || fail "$*: wrote to standard output"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$*: expected one line, got: $(cat "$scratch/err")"
  grep -qF -- "'$named'" "$scratch/err" || fail "$*: does not name '$named': $(cat "$scratch/err")"
  grep -qF -- "--help" "$scratch/err" || fail "$*: does not point at --help"
  grep -qi 'display' "$scratch/err" && fail "$*: tried to open a display"
}
# A command's help is that command's alone.
for command in detect ber ber-merge; do
  run "$command" --help
  [ "$status" -eq 0 ] || fail "$command --help: status $status"
  head -n1 "$scratch/out" | grep -q "^Usage: e2pr4sim $command " || fail "$command --help: no usage line of its own"
  grep -q -- '--version' "$scratch/out" && fail "$command --help: the program's options listed"
  [ ! -s "$scratch/err" ] || fail "$command --help: wrote to standard error: $(cat "$scratch/err")"
done

check_refused --frobnicate --frobnicate
check_refused palette.pal palette.pal
check_refused -x -x

[ "$failures" -eq 0 ] && echo "ok: command line"
[ "$failures" -eq 0 ]
