#!/usr/bin/env bash
# Every C++ file under version control is laid out as its .clang-format says
# (clang-format finds the nearest one itself: raster/ and testkit/harness/ have
# their own). Names every file that differs; `clang-format -i FILE` mends it.
set -u
source_dir=${1:?usage: check-format.sh SOURCE_DIR}
cd "$source_dir" || exit 1
command -v clang-format >/dev/null || {
  echo "FAIL: clang-format not found (Debian package clang-format: scripts/install-deps test)"
  exit 1
}
# The tracked C++ files; outside a git checkout, every one but the build trees'.
cpp_files() {
  git ls-files '*.cpp' '*.cc' '*.c' '*.h' '*.hpp' '*.h.in' 2>/dev/null && return
  find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' \
    -o -name '*.hpp' -o -name '*.h.in' \) -print
}
differing=()
while IFS= read -r file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || differing+=("$file")
done < <(cpp_files)
if [ ${#differing[@]} -ne 0 ]; then
  printf 'not formatted: %s\n' "${differing[@]}"
  echo "FAIL: ${#differing[@]} C++ files differ from the .clang-format style; run clang-format -i on them"
  exit 1
fi
echo "ok: every C++ file follows the .clang-format style"
