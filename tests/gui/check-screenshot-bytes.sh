#!/usr/bin/env bash
# `make screenshot` twice gives the same file, byte for byte: the picture is
# the same, and the PNG carries no time stamp or other changing chunk.
set -u
take_screenshot=${1:?usage: check-screenshot-bytes.sh TAKE_SCREENSHOT}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for n in 1 2; do
  "$take_screenshot" "$scratch/shot$n.png" || { echo "FAIL: screenshot $n"; exit 1; }
done
failures=0
cmp "$scratch/shot1.png" "$scratch/shot2.png" || { echo "FAIL: the two files differ"; failures=1; }
# Chunk names are plain ASCII in the file: a time chunk or a text chunk (where
# the encoder puts its dates) must not be there.
if LC_ALL=C grep -a -q -e tIME -e tEXt -e zTXt -e iTXt "$scratch/shot1.png"; then
  echo "FAIL: the PNG carries a time or text chunk"
  failures=1
fi
[ "$failures" -eq 0 ] && echo "ok: $(stat -c %s "$scratch/shot1.png") bytes, the same both times"
[ "$failures" -eq 0 ]
