#!/usr/bin/env bash
# scripts/install-deps against stand-ins for dpkg-query, apt-cache and apt-get:
# it installs exactly the missing packages of the sets asked for, names a package
# apt does not know and then installs nothing, and names a tool it lacks.
set -u
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Stand-ins: $scratch/installed lists the installed packages, $scratch/unknown the
# packages apt has no candidate for, $scratch/apt.log every apt-get call.
stubs=$scratch/stubs
mkdir -p "$stubs"
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/bash
grep -qx -- "${@: -1}" "$STATE/installed" && echo "install ok installed"
STUB
cat >"$stubs/apt-cache" <<'STUB'
#!/bin/bash
echo "$2:"
if grep -qx -- "$2" "$STATE/unknown"; then echo "  Candidate: (none)"; else echo "  Candidate: 1.0-1"; fi
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/bin/bash
echo "$*" >>"$STATE/apt.log"
if [ "$1" = install ]; then
  for p in "$@"; do case $p in -*|install) ;; *) grep -qx -- "$p" "$STATE/broken" || echo "$p" >>"$STATE/installed" ;; esac; done
fi
STUB
printf '#!/bin/bash\necho 0\n' >"$stubs/id"
chmod +x "$stubs"/*

# Every package of every set, as the script lists them.
all_packages() { sed -n '/^[a-z]*_set=(/,/^)/p' "$script" | grep -v '^ *#' | sed 's/.*(//; s/)//' | tr ' ' '\n' | grep -v '^$'; }

reset_state() {
  : >"$scratch/installed"
  : >"$scratch/unknown"
  : >"$scratch/broken"
  : >"$scratch/apt.log"
}
run() {
  STATE=$scratch PATH=$stubs:/usr/bin:/bin bash "$script" "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
}
installed_by_apt() { grep '^install' "$scratch/apt.log" | tr ' ' '\n' | grep -v '^-\|^install$' | sort; }

# Everything present: apt is not even asked.
reset_state
all_packages >"$scratch/installed"
run test package fuzz icons
[ "$status" -eq 0 ] || fail "all present: status $status"
[ ! -s "$scratch/apt.log" ] || fail "all present: apt-get was called: $(cat "$scratch/apt.log")"

# Two packages missing: exactly those two are installed, after an update.
reset_state
all_packages | grep -vx 'xdotool\|libfltk1.3-dev' >"$scratch/installed"
run test
[ "$status" -eq 0 ] || fail "two missing: status $status, $(cat "$scratch/err")"
[ "$(head -n1 "$scratch/apt.log")" = "update -qq" ] || fail "two missing: no apt-get update first"
[ "$(installed_by_apt | tr '\n' ' ')" = "libfltk1.3-dev xdotool " ] || fail "two missing: installed $(installed_by_apt | tr '\n' ' ')"

# The program's set alone asks for none of the test tools.
reset_state
run program
[ "$status" -eq 0 ] || fail "program set: status $status"
installed_by_apt | grep -qx libfltk1.3-dev || fail "program set: libfltk1.3-dev not installed"
installed_by_apt | grep -qx 'libgtest-dev\|valgrind\|clang\|lintian' && fail "program set: installed test or fuzz packages"
reset_state
run
{ installed_by_apt | grep -qx libfltk1.3-dev && ! installed_by_apt | grep -qx libgtest-dev; } ||
  fail "no set given: not the program's set: $(installed_by_apt | tr '\n' ' ')"

# A package apt does not know: named, and nothing at all is installed.
reset_state
echo xdotool >"$scratch/unknown"
run test
[ "$status" -eq 1 ] || fail "unknown package: status $status"
grep -q 'xdotool' "$scratch/err" || fail "unknown package: not named: $(cat "$scratch/err")"
grep -q '^install' "$scratch/apt.log" && fail "unknown package: apt-get install ran anyway"

# apt-get claims success but a package is still missing: named.
reset_state
all_packages | grep -vx 'valgrind' >"$scratch/installed"
echo valgrind >"$scratch/broken"
run test
[ "$status" -eq 1 ] || fail "still missing: status $status"
grep -q 'still not installed.*valgrind' "$scratch/err" || fail "still missing: not named: $(cat "$scratch/err")"

# An unknown set is refused before anything is looked at.
reset_state
run program tests
[ "$status" -eq 2 ] || fail "unknown set: status $status"
grep -q "unknown set 'tests'" "$scratch/err" || fail "unknown set: $(cat "$scratch/err")"

# No dpkg at all (not a Debian system): the tool is named.
tools=$scratch/tools
mkdir -p "$tools"
ln -s "$(command -v grep)" "$tools/grep"
STATE=$scratch PATH=$tools "$(command -v bash)" "$script" program >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "no dpkg: status $status"
grep -q "'dpkg-query' not found" "$scratch/err" || fail "no dpkg: $(cat "$scratch/err")"

[ "$failures" -eq 0 ] && echo "ok: install-deps"
[ "$failures" -eq 0 ]
