#!/usr/bin/env bash
# The files `ber` writes, as a user meets them: a read-only target is refused
# (also for the superuser) and left as it was; a file replaced keeps its
# permissions (and, for the superuser, its owner); --out and --plot naming one
# file, however written, are refused; and the two outputs are committed
# together or not at all, here with room for the table but not the plot; a
# symbolic link is written through and stays a link.
set -u
program=${1:?usage: check-ber-outputs.sh PROGRAM}
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
quick=(ber --snr 12 --bits 4096 --frame 1024)

run() {
  (cd "$scratch/w" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$program" "${quick[@]}" "$@") \
    >"$scratch/out" 2>"$scratch/err"
  status=$?
}
# A refusal: status `want` (1 unless given) and one line on standard error holding `part`.
expect_refused() {
  local want=1
  [[ $1 =~ ^[0-9]+$ ]] && want=$1 && shift
  local part=$1
  shift
  run "$@"
  [ "$status" -eq "$want" ] || fail "$*: status $status, not $want: $(cat "$scratch/err")"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$*: not one line: $(cat -A "$scratch/err")"
  grep -qF -- "$part" "$scratch/err" || fail "$*: no '$part' in: $(cat "$scratch/err")"
}
fresh() { rm -rf "$scratch/w" && mkdir "$scratch/w"; }
listing() { (cd "$scratch/w" && find . -mindepth 1 -printf '%P\n' | sort | tr '\n' ' '); }

# Read-only targets: refused, contents and mode kept, nothing beside them.
for target in "--out r.csv" "--plot r.png" "--out r.csv --plot ok.png"; do
  fresh
  name=${target#--* }
  name=${name%% *}
  printf 'old\n' >"$scratch/w/$name" && chmod 0444 "$scratch/w/$name"
  # shellcheck disable=SC2086 # each case is several words
  expect_refused "the file is read-only" $target
  [ "$(cat "$scratch/w/$name")" = old ] || fail "$target: the read-only file was replaced"
  [ "$(stat -c %a "$scratch/w/$name")" = 444 ] || fail "$target: mode now $(stat -c %a "$scratch/w/$name")"
  [ "$(listing)" = "$name " ] || fail "$target: files left: $(listing)"
done

# A replaced file keeps its permissions.
for mode in 600 640 664 755; do
  fresh
  printf 'old\n' >"$scratch/w/t.csv" && chmod "$mode" "$scratch/w/t.csv"
  printf 'old\n' >"$scratch/w/t.png" && chmod "$mode" "$scratch/w/t.png"
  run --out t.csv --plot t.png
  [ "$status" -eq 0 ] || fail "mode $mode: status $status: $(cat "$scratch/err")"
  for name in t.csv t.png; do
    [ "$(stat -c %a "$scratch/w/$name")" = "$mode" ] || fail "$name: mode $mode became $(stat -c %a "$scratch/w/$name")"
  done
  [ "$(head -c 6 "$scratch/w/t.csv")" = snr_db ] || fail "mode $mode: t.csv not replaced"
done
if [ "$(id -u)" -eq 0 ]; then
  fresh
  printf 'old\n' >"$scratch/w/t.csv" && chmod 0600 "$scratch/w/t.csv" && chown 65534:65534 "$scratch/w/t.csv"
  run --out t.csv
  [ "$status" -eq 0 ] || fail "another owner's file: status $status: $(cat "$scratch/err")"
  [ "$(stat -c %u:%g:%a "$scratch/w/t.csv")" = 65534:65534:600 ] ||
    fail "another owner's file became $(stat -c %u:%g:%a "$scratch/w/t.csv")"
fi

# One file under two names (a link to a file yet to be made and that file's
# name too): refused before the sweep, nothing written. Names
# equal as written are a usage error (status 2); names the file system makes
# one file are found when the files are opened (status 1).
fresh
mkdir "$scratch/w/sub" && ln -s sub "$scratch/w/subl"
printf 'old\n' >"$scratch/w/a.png" && ln "$scratch/w/a.png" "$scratch/w/b.png"
printf 'old\n' >"$scratch/w/real.png" && ln -s real.png "$scratch/w/link.png"
ln -s sub/new.png "$scratch/w/to-new.png"
for pair in "1 subl/s.png sub/s.png" "2 ./c.png c.png" "1 a.png b.png" "1 link.png real.png" "2 sub/../d.png d.png" \
  "1 to-new.png sub/new.png"; do
  read -r want out plot <<<"$pair"
  expect_refused "$want" "name the same file" --out "$out" --plot "$plot"
done
[ "$(listing)" = "a.png b.png link.png real.png sub subl to-new.png " ] || fail "files left by refused pairs: $(listing)"
[ "$(cat "$scratch/w/a.png")" = old ] || fail "the hard-linked file was replaced"

# Room for the table but not for the plot: neither is committed, old files stay.
for old in none kept; do
  fresh
  [ "$old" = kept ] && printf 'old\n' >"$scratch/w/t.csv"
  (
    trap '' XFSZ
    ulimit -f 4
    cd "$scratch/w" && env -u DISPLAY timeout 120 "$program" "${quick[@]}" --out t.csv --plot t.png
  ) >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" -eq 1 ] || fail "no room for the plot ($old): status $status"
  grep -qF "t.png" "$scratch/err" || fail "no room for the plot ($old): $(cat "$scratch/err")"
  if [ "$old" = kept ]; then
    [ "$(listing)" = "t.csv " ] && [ "$(cat "$scratch/w/t.csv")" = old ] ||
      fail "no room for the plot: the old table is gone or replaced: $(listing)"
  else
    [ -z "$(listing)" ] || fail "no room for the plot: files committed or left: $(listing)"
  fi
done

# A symbolic link is written through, as editors do: the link stays, and the
# file it leads to (made if only its folder exists) gets the output.
# arguments | where link.* leads | what the file it leads to then holds in its first bytes
for entry in "--out link.csv|data/t.csv|snr_db" "--plot link.png|data/t.png|PNG" \
  "--out link.csv|data/new.csv|snr_db" "--resume link.csv|data/t.csv|# e2pr4sim ber"; do
  IFS='|' read -r arguments target held <<<"$entry"
  fresh
  mkdir "$scratch/w/data"
  printf 'old\n' >"$scratch/w/data/t.csv" && printf 'old\n' >"$scratch/w/data/t.png"
  [[ $arguments == --resume* ]] && run --meta --out data/t.csv
  link=${arguments#* }
  ln -s "$target" "$scratch/w/$link"
  # shellcheck disable=SC2086 # each case is several words
  run $arguments
  [ "$status" -eq 0 ] || fail "$arguments to $target: status $status: $(cat "$scratch/err")"
  [ "$(readlink "$scratch/w/$link")" = "$target" ] || fail "$arguments to $target: the link was replaced: $(listing)"
  head -c 16 "$scratch/w/$target" 2>/dev/null | grep -qF -- "$held" || fail "$arguments to $target: not written through"
  [ -z "$(find "$scratch/w" -name '.e2pr4sim-*')" ] || fail "$arguments to $target: temporary files left: $(listing)"
done

[ "$failures" -eq 0 ] && echo "ok: ber's outputs"
[ "$failures" -eq 0 ]
