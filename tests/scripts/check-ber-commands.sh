#!/usr/bin/env bash
# The detection commands run as a user runs them, without a display: detect on
# a file and on standard input, ber's table (the same for any thread count, in
# --out as on standard output), four shards run by GNU parallel and merged equal
# to the one-process table, the plot's formats, and bad input refused in one line
# (status 2 for the command line, 1 for the rest) with no file left behind.
set -u
program=${1:?usage: check-ber-commands.sh PROGRAM}
source "$(dirname "$0")/command-checks.bash"
listing() { (cd "$1" && find . -mindepth 1 -printf '%P\n' | sort | tr '\n' ' '); }

# detect: samples 1 2 0 -2 0 are the precoded bits 1 0 0 0 1.
printf '# precoded 1 0 0 0 1\n1, 2 0\n-2 0\n' >"$scratch/samples.txt"
run detect --unterminated "$scratch/samples.txt"
if [ "$status" -ne 0 ] || [ "$(cat "$scratch/out")" != $'Raw Data: 10000\nPrecoder: 10001' ]; then
  fail "detect FILE: status $status, output $(cat "$scratch/out")"
fi
env -u DISPLAY "$program" detect --unterminated <"$scratch/samples.txt" >"$scratch/stdin-out" 2>&1
cmp -s "$scratch/out" "$scratch/stdin-out" || fail "detect on standard input differs from detect FILE"
printf '1 2 3\n4 five 6 7 8\n' >"$scratch/bad.txt"
expect_refused 1 "line 2: 'five' is not a finite number" detect "$scratch/bad.txt"
expect_refused 1 "cannot read" detect "$scratch/missing.txt"
# A full disk under standard output: one line saying so, not a silent status 1.
if [ -w /dev/full ]; then
  env -u DISPLAY "$program" detect --unterminated "$scratch/samples.txt" >/dev/full 2>"$scratch/err"
  status=$?
  [ "$status" -eq 1 ] && [ "$(wc -l <"$scratch/err")" -eq 1 ] && grep -qF "No space left on device" "$scratch/err" ||
    fail "detect >/dev/full: status $status: $(cat "$scratch/err")"
fi
# An SNR whose sigma would not be a finite number is refused.
expect_refused 2 "-300 to 300" ber --snr -9999 --bits 4096
expect_refused 2 "unexpected argument" detect a b

# ber: the table, byte for byte the same for one thread and two, and in --out.
sweep=(ber --snr 9:12:1.5 --bits 300000 --frame 1000 --seed 3)
run "${sweep[@]}" --threads 1
cp "$scratch/out" "$scratch/one-thread.csv"
[ "$status" -eq 0 ] || fail "ber: status $status: $(cat "$scratch/err")"
[ "$(head -n1 "$scratch/one-thread.csv")" = \
  "snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,threshold_errors,threshold_ber,bound" ] ||
  fail "ber: header $(head -n1 "$scratch/one-thread.csv")"
[ "$(wc -l <"$scratch/one-thread.csv")" -eq 4 ] || fail "ber: not 3 points"
# Without a terminal: one plain line a finished point, in order, no terminal codes.
[ "$(cut -d, -f1 "$scratch/err")" = "$(printf 'e2pr4sim: point %s of 3\n' 1 2 3)" ] ||
  fail "ber: not a line a point without a terminal: $(cat -A "$scratch/err")"
! grep -q $'[\r\x1b]' "$scratch/err" || fail "ber: terminal codes without a terminal: $(cat -A "$scratch/err")"
mkdir "$scratch/tables"
run "${sweep[@]}" --threads 2 --out "$scratch/tables/two-threads.csv"
cmp -s "$scratch/one-thread.csv" "$scratch/tables/two-threads.csv" || fail "ber: two threads give another table"

# Four shards by GNU parallel, merged: the one-process table.
seq 0 3 | parallel --will-cite -j2 \
  env -u DISPLAY "$program" "${sweep[@]}" --shard {}/4 --out "$scratch/tables/shard-{}.csv" ||
  fail "the shards failed"
run ber-merge "$scratch"/tables/shard-{3,1,0,2}.csv
[ "$status" -eq 0 ] || fail "ber-merge: status $status: $(cat "$scratch/err")"
cmp -s "$scratch/one-thread.csv" "$scratch/out" || fail "merged shards differ from the one-process table"
[ "$(listing "$scratch/tables")" = "shard-0.csv shard-1.csv shard-2.csv shard-3.csv two-threads.csv " ] ||
  fail "files beside the tables: $(listing "$scratch/tables")"
# A first shard through a pipe, /dev/stdin or a FIFO is read once, and merges as the file does.
merge_from_stdin() { env -u DISPLAY "$program" ber-merge /dev/stdin "$scratch"/tables/shard-{1,0,2}.csv; }
cat "$scratch/tables/shard-3.csv" | merge_from_stdin >"$scratch/out" 2>"$scratch/err"
cmp -s "$scratch/one-thread.csv" "$scratch/out" || fail "ber-merge of a piped /dev/stdin: $(cat "$scratch/err")"
merge_from_stdin <"$scratch/tables/shard-3.csv" >"$scratch/out" 2>"$scratch/err"
cmp -s "$scratch/one-thread.csv" "$scratch/out" || fail "ber-merge of /dev/stdin: $(cat "$scratch/err")"
mkfifo "$scratch/shard-fifo.csv"
cat "$scratch/tables/shard-3.csv" >"$scratch/shard-fifo.csv" &
writer=$!
timeout 60 env -u DISPLAY "$program" ber-merge "$scratch/shard-fifo.csv" "$scratch"/tables/shard-{1,0,2}.csv \
  >"$scratch/out" 2>"$scratch/err"
status=$?
wait "$writer"
[ "$status" -eq 0 ] && cmp -s "$scratch/one-thread.csv" "$scratch/out" ||
  fail "ber-merge of a FIFO: status $status: $(cat "$scratch/err")"
env -u DISPLAY "$program" ber --snr 9:12:1.5 --bits 300000 --frame 1000 --seed 4 --shard 2/4 \
  --out "$scratch/other-seed.csv"
expect_refused 1 "a shard of another sweep" ber-merge "$scratch"/tables/shard-{0,1}.csv "$scratch/other-seed.csv" \
  "$scratch/tables/shard-3.csv"
expect_refused 1 "shard 3/4 is missing" ber-merge "$scratch"/tables/shard-{0,1,2}.csv
expect_refused 1 "not a shard" ber-merge "$scratch/one-thread.csv"
# A first shard cut short at a line end is itself blamed, not the intact ones after it.
head -n -1 "$scratch/tables/shard-0.csv" >"$scratch/cut-0.csv"
expect_refused 1 "cut-0.csv: 2 SNR points of the 3 the sweep line names: the file is cut short" \
  ber-merge "$scratch/cut-0.csv" "$scratch"/tables/shard-{1,2,3}.csv

# A point of one 8-bit frame with an error: neither end of the interval passes 1.
run ber --snr 0 --min-events 1 --max-bits 1 --frame 8
awk -F, 'NR == 2 && ($6 > 1 || $7 > 1) { exit 1 }' "$scratch/out" || fail "ber_low or ber_high above 1: $(cat "$scratch/out")"

# The plot, by its extension.
mkdir "$scratch/plots"
for extension in png svg pdf; do
  run ber --snr 10:11 --bits 100000 --plot "$scratch/plots/ber.$extension" --out "$scratch/plots/ber.csv"
  [ "$status" -eq 0 ] || fail "--plot .$extension: status $status: $(cat "$scratch/err")"
done
file "$scratch/plots/ber.png" | grep -q 'PNG image data' || fail "ber.png is no PNG"
grep -q '<svg' "$scratch/plots/ber.svg" || fail "ber.svg is no SVG"
head -c 5 "$scratch/plots/ber.pdf" | grep -q '%PDF-' || fail "ber.pdf is no PDF"
[ "$(listing "$scratch/plots")" = "ber.csv ber.pdf ber.png ber.svg " ] || fail "plots: $(listing "$scratch/plots")"

# A pipe standing under the name is written straight, and stays a pipe (a rename would replace it).
mkfifo "$scratch/pipe.csv"
timeout 60 cat "$scratch/pipe.csv" >"$scratch/from-pipe.csv" &
reader=$!
run "${sweep[@]}" --out "$scratch/pipe.csv"
wait "$reader"
[ "$status" -eq 0 ] || fail "--out a pipe: status $status: $(cat "$scratch/err")"
[ -p "$scratch/pipe.csv" ] || fail "--out a pipe: the pipe was replaced"
cmp -s "$scratch/one-thread.csv" "$scratch/from-pipe.csv" || fail "--out a pipe: another table came through"

# Bad values: one line, status 2; places that cannot be written: status 1; no file either way.
mkdir "$scratch/targets"
for bad in "--snr 16:6" "--snr 6:16:0" "--bits 0" "--bits x" "--frame 0" "--threads 0" "--threads many" \
  "--shard 4/4" "--shard 1/4" "--plot $scratch/targets/ber.gif" "--min-events 5 --bits 9"; do
  # shellcheck disable=SC2086 # each case is several words
  expect_refused 2 "try 'e2pr4sim --help'" ber $bad --out "$scratch/targets/t.csv"
done
expect_refused 1 "No such file or directory" ber --snr 12 --bits 4096 --out "$scratch/no/such/dir/t.csv"
expect_refused 1 "it is a folder" ber --snr 12 --bits 4096 --out "$scratch/targets"
mkdir "$scratch/folder.png"
expect_refused 1 "it is a folder" ber --snr 12 --bits 4096 --out "$scratch/targets/t.csv" --plot "$scratch/folder.png"
if [ "$(id -u)" -ne 0 ]; then
  mkdir "$scratch/read-only" && chmod a-w "$scratch/read-only"
  expect_refused 1 "read-only" ber --snr 12 --bits 4096 --plot "$scratch/read-only/ber.png"
  [ -z "$(listing "$scratch/read-only")" ] || fail "read-only folder: $(listing "$scratch/read-only")"
fi
[ -z "$(listing "$scratch/targets")" ] || fail "files left by refused sweeps: $(listing "$scratch/targets")"

# Control bytes of an argument come back escaped, in one line.
expect_refused 1 'no\nsuch\x1b[31m' ber --snr 12 --bits 4096 --out "$scratch/no"$'\n'"such"$'\e'"[31m/t.csv"
expect_refused 1 'bad\ndir' --export "$scratch/one-thread.csv/bad"$'\n'"dir"

[ "$failures" -eq 0 ] && echo "ok: detect, ber and ber-merge"
[ "$failures" -eq 0 ]
