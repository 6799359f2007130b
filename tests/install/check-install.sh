#!/usr/bin/env bash
# Installs the build tree under a fresh prefix and checks that the program,
# its desktop entry, metadata, icons and manual page land where desktops and
# man look for them.
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component Unspecified >/dev/null
app_id=io.github.e2pr4sim.e2pr4sim
desktop=share/applications/$app_id.desktop
failures=0
expect() {
  if [ -e "$prefix/$1" ]; then echo "ok: $1"; else echo "missing: $1"; failures=$((failures + 1)); fi
}
expect bin/e2pr4sim
expect "$desktop"
expect share/metainfo/$app_id.metainfo.xml
for size in 16 24 32 48 64 128 256; do expect share/icons/hicolor/${size}x${size}/apps/$app_id.png; done
expect share/icons/hicolor/scalable/apps/$app_id.svg
expect share/man/man1/e2pr4sim.1.gz
[ -x "$prefix/bin/e2pr4sim" ] || { echo "not executable: bin/e2pr4sim"; failures=$((failures + 1)); }
grep -qx 'Exec=e2pr4sim' "$prefix/$desktop" || { echo "desktop entry: no Exec=e2pr4sim"; failures=$((failures + 1)); }
grep -qx "Icon=$app_id" "$prefix/$desktop" || { echo "desktop entry: no Icon=$app_id"; failures=$((failures + 1)); }
# The icon's 32 px picture is a real 32 x 32 PNG: width and height from its header.
header=$(od -An -tx1 -j16 -N8 "$prefix/share/icons/hicolor/32x32/apps/$app_id.png" | tr -d ' \n')
[ "$header" = 0000002000000020 ] || { echo "32 px icon is not 32 x 32: $header"; failures=$((failures + 1)); }
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/$desktop"; fi
[ "$failures" -eq 0 ]
