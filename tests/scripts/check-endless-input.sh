#!/usr/bin/env bash
# Inputs that never end are refused at once: detect and ber-merge stop reading
# at the first token or line past its limit and exit 1 with one line, whatever
# follows (the writer is left to its SIGPIPE). Each case is fed through a pipe
# or named as a file; timeout only keeps a broken build from hanging the suite.
set -u
program=${1:?usage: check-endless-input.sh PROGRAM}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
err=$(mktemp)
trap 'rm -f "$err"' EXIT

# name | feeder (empty: none) | arguments | the words the one line holds
cases=(
  "detect /dev/zero||detect /dev/zero|is not a finite number"
  "detect of one endless token|tr '\\\\0' 1 </dev/zero|detect|is not a finite number"
  "detect of endless empty lines|yes ''|detect|bytes without a number"
  "detect of endless comments|yes '# note'|detect -|bytes without a number"
  "ber-merge /dev/zero||ber-merge /dev/zero|is longer than 4096 bytes"
  "ber-merge of endless lines|yes 'snr'|ber-merge /dev/stdin|lines: not a shard"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name feeder arguments part <<<"$entry"
  read -ra words <<<"$arguments"
  if [ -n "$feeder" ]; then
    bash -c "$feeder" 2>/dev/null | env -u DISPLAY timeout 120 "$program" "${words[@]}" >/dev/null 2>"$err"
    status=${PIPESTATUS[1]}
  else
    env -u DISPLAY timeout 120 "$program" "${words[@]}" >/dev/null 2>"$err" </dev/null
    status=$?
  fi
  [ "$status" -eq 1 ] || fail "$name: status $status, not 1: $(head -c 300 "$err")"
  [ "$(wc -l <"$err")" -eq 1 ] || fail "$name: not one line: $(head -c 300 "$err" | cat -A)"
  grep -qF -- "$part" "$err" || fail "$name: no '$part' in: $(head -c 300 "$err")"
done

[ "$failures" -eq 0 ] && echo "ok: endless inputs end the read at once"
[ "$failures" -eq 0 ]
