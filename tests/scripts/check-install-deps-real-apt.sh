#!/usr/bin/env bash
# scripts/install-deps for each set against this machine's real apt metadata:
# the real apt-cache answers, dpkg-query reports nothing installed until apt-get
# install was asked for the package, and apt-get only records its arguments.
# Every package of the set must reach the install step. Skipped (status 77) only
# when the machine has no apt package lists at all.
set -u
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null || ! command -v apt-cache >/dev/null; then
  echo "SKIPPED: no apt package lists in /var/lib/apt/lists (run apt-get update), so nothing to check against"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

stubs=$scratch/stubs
mkdir -p "$stubs"
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/bash
log=$(cat "$STATE/apt.log")
grep -q "^install .* ${*: -1}\( \|$\)" <<<"$log" && echo "install ok installed"
exit 0
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/bin/bash
echo "$*" >>"$STATE/apt.log"
STUB
printf '#!/bin/bash\necho 0\n' >"$stubs/id"
chmod +x "$stubs"/*

for set in program package test fuzz icons; do
  : >"$scratch/apt.log"
  STATE=$scratch PATH=$stubs:/usr/bin:/bin bash "$script" "$set" >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$set: status $status: $(cat "$scratch/err")"
  grep -qx 'update -qq' "$scratch/apt.log" || fail "$set: no apt-get update before installing"
  asked=$(grep '^install ' "$scratch/apt.log" | tr ' ' '\n' | sort -u)
  expected=$(bash "$script" --list "$set")
  missing=$(comm -23 <(echo "$expected") <(echo "$asked"))
  [ -z "$missing" ] || fail "$set: never reached apt-get install: $(echo $missing)"
  [ "$status" -eq 0 ] && [ -z "$missing" ] && echo "ok: $set ($(echo "$expected" | wc -l) packages)"
done
[ "$failures" -eq 0 ]
