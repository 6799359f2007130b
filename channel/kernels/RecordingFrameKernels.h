#pragma once
// The vector kernels of the recording channel's fast frame chain and their
// scalar twins (elementwise arithmetic in one order, so both give the same bits).

#include <cstddef>
#include <span>

namespace recording_kernels {

// out[i] += row[i], i < width.
using TAddRow = void(double* out, const double* row, int width);
// out[k] += sum_j taps[j] in[k + N - 1 - j] (j = 0 ... N - 1 in turn), k < count.
using TFilter = void(std::span<const double> taps, const double* in, double* out, std::size_t count);
// out[t] += sign (1 / (1 + u^2) - base[t]), u = (t + offset) scale: a Lorentzian transition moved.
using TAddLorentzShift = void(double sign, double offset, double scale, const double* base, double* out, int count);

TAddRow AddRowScalar, AddRowAvx512;
TFilter FilterScalar, FilterAvx512;
TAddLorentzShift AddLorentzShiftScalar, AddLorentzShiftAvx512;

}  // namespace recording_kernels
