/*
 * Flattens H into one edge list for the lane kernel and feeds it frames in batches. The
 * constructor builds the plan and sizes the buffers once; each batch then reuses them, so a
 * decoder carries working state between calls. Inside the buffers the lanes are interleaved:
 * variable v of lane l sits at v * kDecodeLanes + l.
 */
#include "channel/coding/LdpcDecoder.h"

#include <algorithm>

#include "channel/coding/LdpcKernels.h"

using ldpc::kDecodeLanes;

TLdpcDecoder::TLdpcDecoder(const TParityCheck& h, const TDecoderSettings& settings, ldpc::TDecodeLanes* kernel)
    : kernel_(kernel ? kernel : kernels::Fastest(kernels::kLdpcDecodeLanes)) {
  // Row r owns edges rowStart_[r] up to rowStart_[r + 1]; rows of 3 and 2 variables give 0, 3, 5.
  rowStart_.push_back(0);
  int maxRowDegree = 0;
  for (const std::vector<int>& row : h.rows) {
    edgeVariable_.insert(edgeVariable_.end(), row.begin(), row.end());
    rowStart_.push_back(static_cast<int>(edgeVariable_.size()));
    maxRowDegree = std::max(maxRowDegree, static_cast<int>(row.size()));
  }
  plan_.n = h.n;
  plan_.m = h.Checks();
  plan_.maxRowDegree = maxRowDegree;
  // The pointers are taken only once both vectors have stopped growing, as a later push_back could
  // move their storage.
  plan_.rowStart = rowStart_.data();
  plan_.edgeVariable = edgeVariable_.data();
  plan_.settings = settings;
  const auto values = static_cast<std::size_t>(h.n) * kDecodeLanes;
  apriori_.resize(values);
  posterior_.resize(values);
  scratch_.resize(ldpc::LaneScratchFloats(h.n, h.Edges(), maxRowDegree));
}

void TLdpcDecoder::Decode(std::span<TDecodeFrame> frames) {
  for (std::size_t first = 0; first < frames.size(); first += kDecodeLanes)
    DecodeBatch(frames.subspan(first, std::min<std::size_t>(kDecodeLanes, frames.size() - first)));
}

void TLdpcDecoder::DecodeBatch(std::span<TDecodeFrame> frames) {
  const auto n = static_cast<std::size_t>(plan_.n);
  // Lanes without a frame decode zeros: a valid word at once, kept apart from the others.
  std::fill(apriori_.begin(), apriori_.end(), 0.0f);
  for (std::size_t l = 0; l < frames.size(); ++l)
    for (std::size_t v = 0; v < n; ++v) apriori_[v * kDecodeLanes + l] = static_cast<float>(frames[l].apriori[v]);
  int iterations[kDecodeLanes];
  unsigned char failed[kDecodeLanes];
  kernel_(plan_, {apriori_.data(), posterior_.data(), iterations, failed, scratch_.data()});
  for (std::size_t l = 0; l < frames.size(); ++l) {
    TDecodeFrame& frame = frames[l];
    for (std::size_t v = 0; v < n; ++v) {
      // The extrinsic value subtracts the a-priori as rounded to float, the value the kernel
      // worked from, not the caller's double.
      const double posterior = posterior_[v * kDecodeLanes + l];
      frame.posterior[v] = posterior;
      if (!frame.extrinsic.empty())
        frame.extrinsic[v] = posterior - static_cast<double>(apriori_[v * kDecodeLanes + l]);
    }
    frame.iterations = iterations[l];
    frame.failed = failed[l] != 0;
  }
}
