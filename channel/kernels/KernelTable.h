#pragma once
// The row type of the kernel tables (channel/kernels/Kernels.h) and the one
// dispatch that reads them. A row is one vector kernel: its name, the
// instruction set it needs, the function and its scalar twin, which does the
// same arithmetic in the same order and so gives the same bits. A table holds
// the rows of one signature, widest first, all with one twin; the dispatch runs
// the first row this processor runs, else the twin.

#include <cstddef>

namespace kernels {

enum class TInstructionSet {
  Avx2,            // AVX2 with the rest of x86-64-v3 (FMA, BMI1, BMI2, ...)
  Avx512F,         // AVX-512 F
  Avx512FBwVl,     // AVX-512 F, BW and VL
  Avx512FBwVlDqCd  // x86-64-v4: AVX-512 F, BW, VL, DQ and CD with x86-64-v3
};

// The set's name as a test or a benchmark reports it, e.g. "avx512f+bw+vl".
const char* InstructionSetName(TInstructionSet set);

// Whether this processor runs the set: the program's one question to the processor.
bool ProcessorRuns(TInstructionSet set);

template <typename TFunction>
struct TKernel {
  const char* name;
  TInstructionSet instructionSet;
  TFunction* function;
  TFunction* scalarTwin;
};

// The first row of the table this processor runs, or null where it runs none.
template <typename TFunction, std::size_t kRows>
const TKernel<TFunction>* FastestRow(const TKernel<TFunction> (&table)[kRows]) {
  for (const TKernel<TFunction>& row : table)
    if (ProcessorRuns(row.instructionSet)) return &row;
  return nullptr;
}

// The function of that row, else the table's scalar twin.
template <typename TFunction, std::size_t kRows>
TFunction* Fastest(const TKernel<TFunction> (&table)[kRows]) {
  const TKernel<TFunction>* row = FastestRow(table);
  return row ? row->function : table[0].scalarTwin;
}

}  // namespace kernels
