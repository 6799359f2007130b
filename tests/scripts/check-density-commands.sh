#!/usr/bin/env bash
# The recording channel's commands run as a user runs them, without a display:
# equalizer's lines and figure, ber over a recording channel (the same table for
# one thread and two, four shards by GNU parallel merged equal to one process),
# --find with its figure, ber-plot over several tables, the ideal channel's
# table unchanged by the new options' presence, detect on a recording channel's
# read-back and on a target's levels, and bad input refused in one line (status
# 2 for the command line, 1 for an ill-conditioned design).
set -u
program=$(realpath "${1:?usage: check-density-commands.sh PROGRAM}")
source "$(dirname "$0")/command-checks.bash"
# A PNG of the size wanted (its IHDR), not a blank page (more than a few kB compressed).
expect_png() {
  local file=$1 size=$2
  file "$file" | grep -q "PNG image data, $size," || fail "$file: $(file "$file")"
  [ "$(stat -c %s "$file")" -gt 20000 ] || fail "$file: $(stat -c %s "$file") bytes, blank?"
}

# equalizer: the lines, in order, and the figure.
run equalizer --channel lorentz:2.5 --target epr4 --snr 22 --plot "$scratch/equalizer.png"
[ "$status" -eq 0 ] || fail "equalizer: status $status: $(cat "$scratch/err")"
[ "$(cut -d: -f1 "$scratch/out" | tr '\n' ' ')" = "channel target snr_db sigma jitter delay taps $(
  seq -f 'w[%g]' 0 14 | tr '\n' ' ')noise_gain noise_enhancement_db mse mse_noise mse_isi mse_jitter snr_loss_db \
snr_det_eff_db noise_correlation d2min snr_event_db " ] || fail "equalizer lines: $(cut -d: -f1 "$scratch/out" | tr '\n' ' ')"
grep -qx 'target: epr4 g = 1, 1, -1, -1' "$scratch/out" || fail "equalizer target: $(grep target "$scratch/out")"
expect_png "$scratch/equalizer.png" "1520 x 2040"
run equalizer --channel tanh:2 --target gpr:4
grep -q '^target: gpr:4 g = 1, ' "$scratch/out" || fail "gpr:4: $(grep target "$scratch/out")"
# equalizer --predictor: the same lines, then the predictor's, and a fourth panel.
run equalizer --channel lorentz:2.5 --target epr4 --snr 22 --predictor 3 --plot "$scratch/predictor.png"
[ "$status" -eq 0 ] || fail "equalizer --predictor: status $status: $(cat "$scratch/err")"
[ "$(cut -d: -f1 "$scratch/out" | tail -n 13 | tr '\n' ' ')" = "d2min snr_event_db predictor_order \
disturbance_autocorrelation predictor prediction_error_variance prediction_gain_db event_gain_db combined_target \
combined_d2min combined_snr_event_db channel_d2min channel_bound_snr_db " ] ||
  fail "equalizer --predictor lines: $(cut -d: -f1 "$scratch/out" | tr '\n' ' ')"
grep -q '^combined_target: epr4:3 G = 1, ' "$scratch/out" || fail "G: $(grep combined_target "$scratch/out")"
expect_png "$scratch/predictor.png" "1520 x 2720"

# ber over a recording channel: one table for one thread and two; shards merged equal it.
targets=pr4,epr4,gpr:3
sweep=(ber --channel lorentz:2:3:0.5 --target "$targets" --snr 16:20:4 --bits 40000 --frame 2000 --seed 7)
run "${sweep[@]}" --threads 1
cp "$scratch/out" "$scratch/one.csv"
[ "$status" -eq 0 ] || fail "ber --channel: status $status: $(cat "$scratch/err")"
[ "$(head -n1 "$scratch/one.csv")" = "channel,density,target,taps,jitter,snr_db,snr_t_db,snr_b_db,sigma,bits,\
bit_errors,ber,ber_low,ber_high,error_events,user_bit_errors,user_ber,noise_enhancement_db,mse_loss_db,\
snr_det_eff_db" ] || fail "ber --channel: header $(head -n1 "$scratch/one.csv")"
[ "$(wc -l <"$scratch/one.csv")" -eq $((1 + 3 * 3 * 2)) ] || fail "ber --channel: not 18 points"
grep -q 'nan\|inf' "$scratch/one.csv" && fail "ber --channel: NaN or infinity in the table"
run "${sweep[@]}" --threads 2 --out "$scratch/two.csv"
cmp -s "$scratch/one.csv" "$scratch/two.csv" || fail "ber --channel: two threads give another table"
mkdir "$scratch/shards"
seq 0 3 | parallel --will-cite -j2 \
  env -u DISPLAY "$program" "${sweep[@]}" --shard {}/4 --out "$scratch/shards/shard-{}.csv" || fail "shards failed"
preamble="# sweep channel=lorentz:2:3:0.5 targets=pr4,epr4,gpr:3 taps=15 jitter=0 precoder=4 snr=16:20:4"
preamble+=" bits=40000 frame=2000 seed=7"
[ "$(sed -n 2p "$scratch/shards/shard-0.csv")" = "$preamble" ] ||
  fail "shard preamble: $(sed -n 2p "$scratch/shards/shard-0.csv")"
run ber-merge "$scratch"/shards/shard-{2,0,3,1}.csv
[ "$status" -eq 0 ] || fail "ber-merge: status $status: $(cat "$scratch/err")"
cmp -s "$scratch/one.csv" "$scratch/out" || fail "merged recording shards differ from the one-process table"
env -u DISPLAY "$program" ber --channel lorentz:2:3:0.5 --target pr4,epr4,gpr:3 --snr 16:20:4 --bits 40000 \
  --frame 2000 --seed 7 --precoder 1 --shard 1/4 --out "$scratch/other.csv"
expect_refused 1 "a shard of another sweep" ber-merge "$scratch"/shards/shard-{0,2,3}.csv "$scratch/other.csv"

# --find, its table and its figure; then ber-plot over both kinds of sweep, and not over mixed kinds.
run ber --channel lorentz:2:2.5:0.5 --target pr4,epr4 --find 1e-3 --min-events 40 --frame 2000 \
  --plot "$scratch/find.png" --out "$scratch/find.csv"
[ "$status" -eq 0 ] || fail "--find: status $status: $(cat "$scratch/err")"
[ "$(head -n1 "$scratch/find.csv")" = "channel,density,target,taps,jitter,ber,snr_db,snr_t_db,snr_low_db,snr_high_db,bits,reason" ] ||
  fail "--find header: $(head -n1 "$scratch/find.csv")"
[ "$(wc -l <"$scratch/find.csv")" -eq 5 ] || fail "--find: not 4 rows"
awk -F, 'NR > 1 && !($9 <= $7 && $7 <= $10) { bad = 1 } END { exit bad }' "$scratch/find.csv" ||
  fail "--find: SNR outside its interval: $(cat "$scratch/find.csv")"
expect_png "$scratch/find.png" "1520 x 1040"
env -u DISPLAY "$program" ber --snr 9:12:1.5 --bits 100000 --frame 1000 --out "$scratch/ideal.csv"
run ber-plot "$scratch/one.csv" "$scratch/ideal.csv" --label recorded --label ideal --same-axis --plot "$scratch/both.png"
[ "$status" -eq 0 ] || fail "ber-plot: status $status: $(cat "$scratch/err")"
expect_png "$scratch/both.png" "1520 x 1040"
(cd "$scratch" && env -u DISPLAY "$program" ber-plot find.csv find.csv) || fail "ber-plot of two --find tables"
[ -f "$scratch/ber-plot.png" ] || fail "ber-plot: no ber-plot.png by default"
expect_refused 1 "do not go on one figure" ber-plot "$scratch/find.csv" "$scratch/one.csv" --plot "$scratch/x.png"
printf 'x,y\n1,2\n' >"$scratch/other-table.csv"
expect_refused 1 "line 1: not the header of a ber table" ber-plot "$scratch/one.csv" "$scratch/other-table.csv" \
  --plot "$scratch/x.png"
expect_refused 1 "'$scratch/shards': cannot read it: it is a folder" ber-plot "$scratch/shards" --plot "$scratch/x.png"
# Text a figure cannot draw is refused with the arguments, before any table is read.
cp "$scratch/find.csv" "$scratch/"$'f\xff.csv'
# refused arguments | the one line holds
for entry in $'--label\tl\xfe|--label \'l\\xfe\' is not valid UTF-8' \
  $'--label\tl\xef\xbf\xbf|holds a Unicode noncharacter' \
  $'--label\tl\xed\xa0\x80|is not valid UTF-8' \
  $'--label\tok\t'"$scratch"$'/f\xff.csv|f\\xff.csv\' is not valid UTF-8, and a file\'s name labels its curves'; do
  IFS='|' read -r arguments part <<<"$entry"
  IFS=$'\t' read -ra words <<<"$arguments"
  expect_refused 2 "$part" ber-plot "$scratch/find.csv" "${words[@]}" --plot "$scratch/x.png"
done
[ ! -e "$scratch/x.png" ] || fail "ber-plot left a figure after failing"
run ber-plot "$scratch/"$'f\xff.csv' --label $'named \xc3\xbc' --plot "$scratch/named.png"
[ "$status" -eq 0 ] || fail "ber-plot of a file named in other bytes, with a --label: $(cat "$scratch/err")"
# --find tables of two BERs share one figure; written through a link, which stays.
sed 's/,0\.001,/,0.0001,/' "$scratch/find.csv" >"$scratch/find4.csv"
grep -q ',0\.0001,' "$scratch/find4.csv" || fail "no --find table of another BER: $(head -n2 "$scratch/find4.csv")"
mkdir "$scratch/figures" && ln -s figures/bers.png "$scratch/bers.png"
run ber-plot "$scratch/find.csv" "$scratch/find4.csv" --plot "$scratch/bers.png"
[ "$status" -eq 0 ] || fail "ber-plot of two BERs: status $status: $(cat "$scratch/err")"
[ -L "$scratch/bers.png" ] || fail "ber-plot replaced the link it was to write through"
expect_png "$scratch/figures/bers.png" "1520 x 1040"

# The ideal channel's table is the same with --channel ideal as without it.
env -u DISPLAY "$program" ber --snr 9:12:1.5 --bits 100000 --frame 1000 --channel ideal >"$scratch/ideal-again.csv"
cmp -s "$scratch/ideal.csv" "$scratch/ideal-again.csv" || fail "--channel ideal changed the ideal table"

# detect --channel: an exported run's read-back (detect.csv, from the first sample the equaliser reads)
# equalised and detected gives the run's bits back; --target reads a target's levels.
run --export "$scratch/runs" --runs 4 --no-png --snr 13 --channel lorentz:2.5 --target epr4 --taps 11 --jitter 0.05
[ "$status" -eq 0 ] || fail "export on lorentz:2.5: status $status: $(cat "$scratch/err")"
for row in 2 3 4 5; do
  sed -n "${row}p" "$scratch/runs/detect.csv" | cut -d, -f5 >"$scratch/read-back.txt"
  want=$(sed -n "${row}p" "$scratch/runs/detect.csv" | cut -d, -f7)
  run detect "$scratch/read-back.txt" --channel lorentz:2.5 --target epr4 --taps 11 --jitter 0.05 --snr 13
  [ "$status" -eq 0 ] && [ "$(head -n1 "$scratch/out")" = "Raw Data: $want" ] ||
    fail "detect --channel, detect.csv row $row: status $status, $(head -n1 "$scratch/out"), not $want"
done
printf '1 2 0 -2 -1 1 1 -1 -1\n' >"$scratch/epr4.txt"  # written 1 1 0 0 0 1, then the tail of 3
run detect --target epr4 "$scratch/epr4.txt"
[ "$status" -eq 0 ] && [ "$(cat "$scratch/out")" = $'Raw Data: 110010\nPrecoder: 110001' ] ||
  fail "detect --target epr4: status $status, $(cat "$scratch/out" "$scratch/err")"
expect_refused 2 "detect --channel needs --snr" detect --channel lorentz:2.5 "$scratch/epr4.txt"
expect_refused 2 "with --channel only" detect --target epr4 --taps 11 "$scratch/epr4.txt"
expect_refused 2 "on the e2pr4 target only" detect --target pr4 --unterminated "$scratch/epr4.txt"
expect_refused 1 "the read-back through the 15-tap equaliser needs at least 19" \
  detect --channel lorentz:2.5 --target e2pr4 --snr 20 "$scratch/epr4.txt"

# Bad input: one line, status 2; an ill-conditioned design: one line, status 1.
for bad in "--channel lorentz:0" "--channel lorentz:10.5" "--channel gauss:2" "--channel lorentz:2 --target pr3" \
  "--channel lorentz:2 --target gpr:6" "--channel lorentz:2 --target gpr:1" "--channel lorentz:2 --taps 0" \
  "--channel lorentz:2 --taps 64" "--channel lorentz:2 --jitter -0.1" "--channel lorentz:2 --precoder 3" \
  "--target epr4" "--channel lorentz:2 --find 1e-4 --bits 1000"; do
  # shellcheck disable=SC2086 # each case is several words
  expect_refused 2 "try 'e2pr4sim --help'" ber $bad
done
expect_refused 2 "not 'lorentz:2\x1b[31m'" ber --channel lorentz:2$'\e'"[31m"
expect_refused 2 "equalizer needs --channel" equalizer --target epr4
expect_refused 1 "ill-conditioned" equalizer --channel erf:6 --target pr4 --taps 63 --design-snr 300
expect_refused 2 "--predictor needs an order from 0 to 8, not '9'" equalizer --channel lorentz:2.5 --target epr4 \
  --predictor 9

# Sweeps that could not be finished are refused at the start, in a moment: a --find BER
# beyond its budget, a repeated target. Every target once makes a shard ber-merge reads,
# and more threads than cores run quietly to the same table.
SECONDS=0
expect_refused 2 "--find needs a BER above about 1e-07" ber --channel lorentz:2 --find 1e-300
expect_refused 2 "--target lists each target once, not 'epr4' twice" ber --channel lorentz:2 --target epr4,epr4
[ "$SECONDS" -lt 10 ] || fail "refusing two sweeps took $SECONDS s"
every=pr4,epr4,e2pr4,pr2,pr1221,gpr:2,gpr:3,gpr:4,gpr:5
run ber --channel lorentz:2.125 --target $every --taps 63 --jitter 0.012345678901234567 --snr 10 --bits 1 \
  --frame 1 --seed 18446744073709551615 --shard 0/1 --out "$scratch/every.csv"
[ "$status" -eq 0 ] || fail "every target: status $status: $(cat "$scratch/err")"
run ber-merge "$scratch/every.csv"
[ "$status" -eq 0 ] || fail "ber-merge of every target: status $status: $(cat "$scratch/err")"
[ "$(wc -l <"$scratch/out")" -eq 10 ] || fail "ber-merge of every target: $(wc -l <"$scratch/out") lines"
run ber --channel lorentz:2 --target pr4 --snr 16 --bits 4000 --frame 100 --threads $(($(nproc) + 3))
# Standard error, no terminal here, holds the one line of its one point and nothing of the thread library.
[ "$status" -eq 0 ] && [ "$(grep -cv '^e2pr4sim: point 1 of 1, ' "$scratch/err")" -eq 0 ] ||
  fail "more threads than cores: $status: $(cat "$scratch/err")"

[ "$failures" -eq 0 ] && echo "ok: equalizer, ber over a recording channel, --find and ber-plot"
[ "$failures" -eq 0 ]
