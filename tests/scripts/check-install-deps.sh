#!/usr/bin/env bash
# scripts/install-deps against stand-ins for dpkg-query, apt-cache and apt-get:
# it installs exactly the missing packages of the sets asked for, shows apt's
# progress a line per stage without its chatter, shows apt's output when apt fails,
# names a package apt does not know and then installs nothing, and names a tool it lacks.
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
# Like the real apt-cache policy: per package, the Candidate line comes before the version table, and
# every line is a write of its own, so a reader that quits at the Candidate line
# leaves writes to a closed pipe.
cat >"$stubs/apt-cache" <<'STUB'
#!/bin/bash
for package in "${@:2}"; do
  printf '%s:\n' "$package"
  printf '  Installed: (none)\n'
  if grep -qx -- "$package" "$STATE/unknown"; then printf '  Candidate: (none)\n'; continue; fi
  printf '  Candidate: 1.0-1\n'
  printf '  Version table:\n'
  for mirror in 1 2 3 4 5 6 7 8; do
    printf '     1.0-1 500\n'
    printf '        500 http://mirror%s.example/debian bookworm/main amd64 Packages\n' "$mirror"
  done
done
STUB
# apt-get install reports its progress on the status descriptor it is given, and
# chatters on standard error like apt does without apt-utils; it fails when
# $STATE/failing exists.
cat >"$stubs/apt-get" <<'STUB'
#!/bin/bash
echo "$*" >>"$STATE/apt.log"
[ "$1" = install ] || exit 0
echo "debconf: delaying package configuration, since apt-utils is not installed" >&2
echo "Reading package lists..."
echo "dlstatus:1:0.0000:Retrieving file 1 of 2"
echo "dlstatus:2:50.0000:Retrieving file 2 of 2"
echo "pmstatus:dpkg-exec:0.0000:Running dpkg"
echo "pmstatus:pkg:33.3333:Installing pkg (amd64)"
if [ -e "$STATE/failing" ]; then
  echo "E: Sub-process /usr/bin/dpkg returned an error code (1)" >&2
  exit 100
fi
echo "pmstatus:pkg:66.6667:Configuring pkg (amd64)"
for p in "$@"; do case $p in -* | install | APT::*) ;; *) grep -qx -- "$p" "$STATE/broken" || echo "$p" >>"$STATE/installed" ;; esac; done
STUB
printf '#!/bin/bash\necho 0\n' >"$stubs/id"
chmod +x "$stubs"/*

# Every package of every set, as the script lists them.
all_packages() { bash "$script" --list program package test fuzz icons; }

reset_state() {
  : >"$scratch/installed"
  : >"$scratch/unknown"
  : >"$scratch/broken"
  : >"$scratch/apt.log"
  rm -f "$scratch/failing"
}
run() {
  STATE=$scratch PATH=$stubs:/usr/bin:/bin bash "$script" "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
}
# The packages apt-get install was asked for, captured whole before they are matched.
installed_by_apt() { grep '^install' "$scratch/apt.log" | tr ' ' '\n' | grep -v '^-\|^install$\|^APT::' | sort; }
asked_apt_for() { grep -qx -- "$1" <<<"$(installed_by_apt)"; }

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
asked_apt_for libfltk1.3-dev || fail "program set: libfltk1.3-dev not installed"
for p in libgtest-dev valgrind clang lintian clang-format; do
  asked_apt_for "$p" && fail "program set: installed the test or fuzz package $p"
done
reset_state
run
{ asked_apt_for libfltk1.3-dev && ! asked_apt_for libgtest-dev; } ||
  fail "no set given: not the program's set: $(installed_by_apt | tr '\n' ' ')"

# apt's progress is shown as it goes, a line per stage, and its chatter is not.
grep -q 'downloading' "$scratch/out" && grep -q 'unpacking' "$scratch/out" && grep -q 'configuring' "$scratch/out" ||
  fail "no progress lines: $(cat "$scratch/out")"
grep -q 'debconf' "$scratch/out" "$scratch/err" && fail "apt's chatter shown: $(cat "$scratch/out" "$scratch/err")"

# apt-get install fails: its own output is shown, then the packages are named.
reset_state
touch "$scratch/failing"
run program
[ "$status" -eq 1 ] || fail "apt fails: status $status"
grep -q 'E: Sub-process' "$scratch/err" || fail "apt fails: its error not shown: $(cat "$scratch/err")"
grep -q 'apt-get install failed for: .*libfltk1.3-dev' "$scratch/err" || fail "apt fails: not named: $(cat "$scratch/err")"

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
