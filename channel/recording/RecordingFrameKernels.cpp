// The fast chain's loops, each written once and compiled twice: plainly (the
// scalar twin) and for AVX-512. Every loop is elementwise, each element's
// arithmetic in one fixed order, so the two give the same bits.
#include "channel/kernels/RecordingFrameKernels.h"

namespace recording_kernels {

namespace {

inline void AddRowLoop(double* out, const double* row, int width) {
  for (int i = 0; i < width; ++i) out[i] += row[i];
}

inline void FilterLoop(std::span<const double> taps, const double* in, double* out, std::size_t count) {
  const std::size_t last = taps.size() - 1;
  for (std::size_t j = 0; j <= last; ++j) {
    const double tap = taps[j];
    const double* from = in + last - j;
    for (std::size_t k = 0; k < count; ++k) out[k] += tap * from[k];
  }
}

inline void AddLorentzShiftLoop(double sign, double offset, double scale, const double* base, double* out, int count) {
  for (int i = 0; i < count; ++i) {
    const double u = (i + offset) * scale;
    out[i] += sign * (1 / (1 + u * u) - base[i]);
  }
}

}  // namespace

void AddRowScalar(double* out, const double* row, int width) { AddRowLoop(out, row, width); }
__attribute__((target("avx512f"))) void AddRowAvx512(double* out, const double* row, int width) {
  AddRowLoop(out, row, width);
}

void FilterScalar(std::span<const double> taps, const double* in, double* out, std::size_t count) {
  FilterLoop(taps, in, out, count);
}
__attribute__((target("avx512f"))) void FilterAvx512(std::span<const double> taps, const double* in, double* out,
                                                     std::size_t count) {
  FilterLoop(taps, in, out, count);
}

void AddLorentzShiftScalar(double sign, double offset, double scale, const double* base, double* out, int count) {
  AddLorentzShiftLoop(sign, offset, scale, base, out, count);
}
__attribute__((target("avx512f"))) void AddLorentzShiftAvx512(double sign, double offset, double scale,
                                                              const double* base, double* out, int count) {
  AddLorentzShiftLoop(sign, offset, scale, base, out, count);
}

}  // namespace recording_kernels
