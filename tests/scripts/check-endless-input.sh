#!/usr/bin/env bash
# Inputs that never end are refused at once: detect, ber-merge and ber-plot
# stop reading at the first token or line past its limit (ber-plot at the first
# line that is no table) and exit 1 with one line, whatever follows (the writer
# is left to its SIGPIPE). Each case is fed through a pipe, through a FIFO
# named as an argument (FIFO in the arguments), or named as a file; timeout
# only keeps a broken build from hanging the suite.
set -u
program=${1:?usage: check-endless-input.sh PROGRAM}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
err=$(mktemp)
fifo=$(mktemp -u)
mkfifo "$fifo" || exit 1
trap 'rm -f "$err" "$fifo"' EXIT

# name | feeder (empty: none) | arguments | the words the one line holds
cases=(
  "detect /dev/zero||detect /dev/zero|is not a finite number"
  "detect of one endless token|tr '\\\\0' 1 </dev/zero|detect|is not a finite number"
  "detect of endless empty lines|yes ''|detect|bytes without a number"
  "detect of endless comments|yes '# note'|detect -|bytes without a number"
  "ber-merge /dev/zero||ber-merge /dev/zero|is longer than 4096 bytes"
  "ber-merge of endless lines|yes 'snr'|ber-merge /dev/stdin|lines: not a shard"
  "ber-plot /dev/zero||ber-plot /dev/zero|'/dev/zero': line 1 is longer than 1048576 bytes: not a table"
  "ber-plot of an endless FIFO|cat /dev/zero|ber-plot FIFO|line 1 is longer than 1048576 bytes: not a table"
  "ber-plot of endless lines in a FIFO|yes 'snr'|ber-plot FIFO|line 1: not the header of a ber table"
  "ber-plot of endless rows|echo snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,threshold_errors,\
threshold_ber,bound; yes 9,0.5,1000,50,0.05,0.03,0.07,20,80,0.08,0.04|ber-plot /dev/stdin|lines: not a table"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name feeder arguments part <<<"$entry"
  read -ra words <<<"${arguments//FIFO/$fifo}"
  if [[ $arguments == *FIFO* ]]; then
    bash -c "$feeder" >"$fifo" 2>/dev/null &
    env -u DISPLAY timeout 120 "$program" "${words[@]}" >/dev/null 2>"$err" </dev/null
    status=$?
    kill "$!" 2>/dev/null
    wait "$!" 2>/dev/null
  elif [ -n "$feeder" ]; then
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
