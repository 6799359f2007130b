#!/usr/bin/env bash
# Installs the build tree under a fresh prefix and checks that the program,
# its desktop entry and its icon land where desktops look for them.
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component Unspecified >/dev/null
failures=0
expect() {
  if [ -e "$prefix/$1" ]; then echo "ok: $1"; else echo "missing: $1"; failures=$((failures + 1)); fi
}
expect bin/e2pr4sim
expect share/applications/e2pr4sim.desktop
expect share/icons/hicolor/32x32/apps/e2pr4sim.xpm
expect share/pixmaps/e2pr4sim.xpm
[ -x "$prefix/bin/e2pr4sim" ] || { echo "not executable: bin/e2pr4sim"; failures=$((failures + 1)); }
grep -qx 'Exec=e2pr4sim' "$prefix/share/applications/e2pr4sim.desktop" || { echo "desktop entry: no Exec=e2pr4sim"; failures=$((failures + 1)); }
grep -qx 'Icon=e2pr4sim' "$prefix/share/applications/e2pr4sim.desktop" || { echo "desktop entry: no Icon=e2pr4sim"; failures=$((failures + 1)); }
grep -q '"32 32 ' "$prefix/share/pixmaps/e2pr4sim.xpm" || { echo "icon is not 32 x 32"; failures=$((failures + 1)); }
colours=$(sed -n 's/^"32 32 \([0-9]*\) 1",$/\1/p' "$prefix/share/pixmaps/e2pr4sim.xpm")
[ -n "$colours" ] && [ "$colours" -le 16 ] || { echo "icon has more than 16 colours: $colours"; failures=$((failures + 1)); }
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/e2pr4sim.desktop"; fi
[ "$failures" -eq 0 ]
