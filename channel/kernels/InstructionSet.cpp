/*
 * Asks the processor once which instruction sets it runs and keeps the answers as a bit mask, one
 * bit at each enumerator's value. ProcessorRuns then only shifts and tests that mask, which is
 * what the kernel tables' dispatch calls for each row it tries.
 */
#include "channel/kernels/KernelTable.h"

namespace kernels {

namespace {

// Bit i: whether the processor runs TInstructionSet i, asked once.
unsigned RunnableSets() {
  static const unsigned runnable = [] {
    __builtin_cpu_init();
    const bool avx512FBwVl =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    // The builtin promises only nonzero for yes; comparing with 0 makes it exactly 1, so each
    // shift sets a single bit.
    return unsigned{__builtin_cpu_supports("x86-64-v3") != 0} << static_cast<int>(TInstructionSet::Avx2) |
           unsigned{__builtin_cpu_supports("avx512f") != 0} << static_cast<int>(TInstructionSet::Avx512F) |
           unsigned{avx512FBwVl} << static_cast<int>(TInstructionSet::Avx512FBwVl) |
           unsigned{__builtin_cpu_supports("x86-64-v4") != 0} << static_cast<int>(TInstructionSet::Avx512FBwVlDqCd);
  }();
  return runnable;
}

}  // namespace

const char* InstructionSetName(TInstructionSet set) {
  switch (set) {
    case TInstructionSet::Avx2: return "avx2";
    case TInstructionSet::Avx512F: return "avx512f";
    case TInstructionSet::Avx512FBwVl: return "avx512f+bw+vl";
    case TInstructionSet::Avx512FBwVlDqCd: return "avx512f+bw+vl+dq+cd";
  }
  return "?";
}

bool ProcessorRuns(TInstructionSet set) { return (RunnableSets() >> static_cast<int>(set)) & 1; }

}  // namespace kernels
