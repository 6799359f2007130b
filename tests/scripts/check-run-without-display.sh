#!/usr/bin/env bash
# `make run` without a display: one line that says so and shows how to run
# the program under Xvfb; the program itself is not started.
set -euo pipefail
program=${1:?usage: check-run-without-display.sh PROGRAM}
output=$(env -u DISPLAY bash "$(dirname "$0")/../../scripts/run-program" "$program" 2>&1)
echo "$output"
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || { echo "expected one line"; exit 1; }
case "$output" in
  *"No display"*"xvfb-run"*"$program"*) ;;
  *) echo "expected the reason and the Xvfb command"; exit 1 ;;
esac
