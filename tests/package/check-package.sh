#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks it as a user's system
# would see it: lintian, desktop-file-validate and appstreamcli report nothing,
# the files are where Debian wants them, the binary is stripped and hardened,
# and the unpacked program starts and shows its window on a private Xvfb.
set -u
build=${1:?usage: check-package.sh BUILD_DIR VERSION DEBIAN_REVISION}
version=${2:?usage: check-package.sh BUILD_DIR VERSION DEBIAN_REVISION}
revision=${3:?usage: check-package.sh BUILD_DIR VERSION DEBIAN_REVISION}
app_id=io.github.e2pr4sim.e2pr4sim
caption="E2PR4 Signal Simulator"

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

echo "== cpack"
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb=$scratch/e2pr4sim_${version}_amd64.deb
[ -f "$deb" ] || { ls "$scratch"; echo "FAIL: no $(basename "$deb")"; exit 1; }

echo "== control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = e2pr4sim ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-$revision" ] || fail "Version: $(field Version)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
field Maintainer | grep -q '^[^<]\+ <[^@>]\+@[^>]\+>$' || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
for dependency in fonts-liberation libfltk1.3 libc6 libx11-6 libfontconfig1; do
  grep -q "\(^\|, \)$dependency\( \|,\|$\)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
[ "$(field Description | wc -l)" -ge 3 ] || fail "Description has no long text"
echo "Installed-Size: $(field Installed-Size) KiB"

echo "== lintian"
lintian_out=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges')
echo "$lintian_out"
grep -q '^[EW]: ' <<<"$lintian_out" && fail "lintian reports errors or warnings"

root=$scratch/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

echo "== desktop-file-validate"
desktop=$root/usr/share/applications/$app_id.desktop
desktop_out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$desktop_out" ] || fail "desktop-file-validate: $desktop_out"
grep -qx 'Exec=e2pr4sim' "$desktop" || fail "desktop entry: no Exec=e2pr4sim"
grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry: no Icon=$app_id"
grep -q '^Keywords=.' "$desktop" || fail "desktop entry: no Keywords"

echo "== appstreamcli validate --no-net"
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
appstream_out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate failed"
echo "$appstream_out"
grep -q '^[EW]: ' <<<"$appstream_out" && fail "appstreamcli reports errors or warnings"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo: no $version release"

echo "== files"
expect() { [ -f "$root/$1" ] || fail "missing /$1"; }
for size in 16 24 32 48 64 128 256; do
  icon=usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  expect "$icon"
  [ "$(identify -format '%wx%h' "$root/$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
done
expect usr/share/icons/hicolor/scalable/apps/$app_id.svg
expect usr/share/doc/e2pr4sim/copyright
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/e2pr4sim/copyright" || fail "copyright is not machine-readable (DEP-5)"
expect usr/share/doc/e2pr4sim/changelog.Debian.gz
zcat "$root/usr/share/doc/e2pr4sim/changelog.Debian.gz" | head -n1 | grep -q "^e2pr4sim ($version-$revision)" ||
  fail "changelog.Debian.gz does not start with this version"
expect usr/share/man/man1/e2pr4sim.1.gz
zcat "$root/usr/share/man/man1/e2pr4sim.1.gz" | grep -q "^\.TH E2PR4SIM 1 .*\"e2pr4sim $version\"" ||
  fail "man page does not carry version $version"

echo "== binary"
program=$root/usr/bin/e2pr4sim
# Read once into variables, so each check reads the whole listing.
sections=$(readelf -SW "$program")
header=$(readelf -hW "$program")
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf -W --dyn-syms "$program")
grep -q '\.symtab' <<<"$sections" && fail "not stripped"
grep -q 'Type: *DYN' <<<"$header" || fail "not position independent"
grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.*NOW' <<<"$dynamic" || fail "no BIND_NOW"
grep -q 'GNU_RELRO' <<<"$segments" || fail "no RELRO"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "no fortified calls (_FORTIFY_SOURCE)"
[ "$(env -u DISPLAY "$program" --version | head -n1)" = "e2pr4sim $version" ] || fail "--version of the unpacked program"

echo "== the unpacked program on a private Xvfb"
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
wait_for 300 test -s "$scratch/display" || { cat "$scratch/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$scratch/display")
"$program" >"$scratch/program.log" 2>&1 &
pids+=($!)
window_shown() { xdotool search --onlyvisible --name "^$caption\$" >"$scratch/window" 2>/dev/null; }
if wait_for 600 window_shown; then
  window=$(head -n1 "$scratch/window")
  echo "window $window shown"
  icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  echo "icons: $icons"
  for size in 16 32 48 64; do
    grep -q "Icon ($size x $size)" <<<"$icons" || fail "window icon at $size px missing"
  done
else
  cat "$scratch/program.log"
  fail "the unpacked program showed no window within 60 s"
fi

[ "$failures" -eq 0 ] && echo "ok: package $(basename "$deb")"
[ "$failures" -eq 0 ]
