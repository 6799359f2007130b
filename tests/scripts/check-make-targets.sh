#!/usr/bin/env bash
# A bare `make` (and `make help`) lists the targets and does nothing else:
# it neither installs packages nor configures or builds anything.
set -u
source_dir=${1:?usage: check-make-targets.sh SOURCE_DIR}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for goal in "" help; do
  # A dry run shows every command the goal would run.
  commands=$(make -n -C "$source_dir" $goal 2>&1)
  grep -q 'install-deps\|cmake\|ctest\|apt-get' <<<"$commands" && fail "make $goal would run: $commands"
  listing=$(make -s -C "$source_dir" $goal 2>&1)
  for target in run test bench package screenshot fuzz rehearse clean; do
    grep -q "make $target " <<<"$listing" || fail "make $goal does not list '$target'"
  done
done
# make run builds the program target alone.
run_commands=$(make -n -C "$source_dir" run 2>&1)
grep -q -- '--target e2pr4sim' <<<"$run_commands" || fail "make run does not build the program target alone"
grep -q 'install-deps program' <<<"$run_commands" || fail "make run installs more than the program's set"
[ "$failures" -eq 0 ] && echo "ok: make targets"
[ "$failures" -eq 0 ]
