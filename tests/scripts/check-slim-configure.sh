#!/usr/bin/env bash
# A plain configure needs only the program's packages (cairo, for the BER plot, is one): with GoogleTest and
# Google Benchmark hidden from CMake it still succeeds, and it looks for none
# of the test tools. Asked for tests, the same configure fails without them.
set -u
source_dir=${1:?usage: check-slim-configure.sh SOURCE_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

if cmake -S "$source_dir" -B "$scratch/plain" "${hidden[@]}" >"$scratch/plain.log" 2>&1; then
  searched=$(grep -E '^(GTest|GTEST|benchmark|VALGRIND)[A-Za-z_]*[:=]' "$scratch/plain/CMakeCache.txt")
  [ -z "$searched" ] || fail "a plain configure looked for test tools: $searched"
  grep -q '^BUILD_TESTING:BOOL=OFF' "$scratch/plain/CMakeCache.txt" || fail "BUILD_TESTING is not off by default"
else
  cat "$scratch/plain.log"
  fail "a plain configure failed without GoogleTest and Google Benchmark"
fi

if cmake -S "$source_dir" -B "$scratch/tests" -DBUILD_TESTING=ON "${hidden[@]}" >"$scratch/tests.log" 2>&1; then
  fail "BUILD_TESTING=ON configured without GoogleTest"
fi

[ "$failures" -eq 0 ] && echo "ok: the program configures alone"
[ "$failures" -eq 0 ]
