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
mapfile -t files < <(cpp_files)
[ ${#files[@]} -gt 0 ] || {
  echo "FAIL: no C++ files found in $source_dir"
  exit 1
}
# One clang-format for all files; each line it reports starts with the file's path.
if report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  echo "ok: the ${#files[@]} C++ files follow the .clang-format style"
  exit 0
fi
differing=$(grep -o '^[^:]*:[0-9]*:[0-9]*: error: code should be clang-formatted' <<<"$report" | cut -d: -f1 | sort -u)
if [ -z "$differing" ]; then
  echo "$report"
  echo "FAIL: clang-format failed"
  exit 1
fi
printf 'not formatted: %s\n' $differing
echo "FAIL: C++ files differ from the .clang-format style; run clang-format -i on them"
exit 1
