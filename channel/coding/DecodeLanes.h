#pragma once
// The LDPC decoders' kernel: kDecodeLanes frames side by side, one a lane, so
// that every step is the same operation on all lanes and a vector register
// holds one value of each frame. The lanes never mix: a frame decodes to the
// same bits whichever frames share its batch. Floats, not doubles: twice the
// lanes a register, and the decisions of min-sum need no more (its messages are
// minima, scaled or offset, of the channel's LLRs).
//
// The kernel and its scalar twin are this one template (DecodeLanesBody.h),
// compiled for AVX2, for AVX-512 and for the plain processor: the same float
// operations in the same order, without fused multiply-add, give the same bits.

#include <cstddef>

#include "channel/coding/DecoderSettings.h"

namespace ldpc {

constexpr int kDecodeLanes = 16;

// H and the decoder's settings, as the kernel walks them: check c's variables are
// edgeVariable[rowStart[c]] ... edgeVariable[rowStart[c + 1] - 1].
struct TLanePlan {
  int n = 0, m = 0, maxRowDegree = 0;
  const int* rowStart = nullptr;
  const int* edgeVariable = nullptr;
  TDecoderSettings settings;
};

// A batch: lane-interleaved values, variable v of lane l at v * kDecodeLanes + l.
struct TLaneFrames {
  const float* apriori;   // in: n * kDecodeLanes LLRs, log P(0)/P(1)
  float* posterior;       // out: n * kDecodeLanes
  int* iterations;        // out: kDecodeLanes, the iterations each frame took
  unsigned char* failed;  // out: kDecodeLanes, 1 where the syndrome is not zero at the end
  float* scratch;         // LaneScratchFloats(plan) floats
};

constexpr std::size_t LaneScratchFloats(int n, int edges, int maxRowDegree) {
  return (static_cast<std::size_t>(edges) + 2 * static_cast<std::size_t>(n) + static_cast<std::size_t>(maxRowDegree)) *
         kDecodeLanes;
}

using TDecodeLanes = void(const TLanePlan& plan, const TLaneFrames& frames);

void DecodeLanesScalar(const TLanePlan& plan, const TLaneFrames& frames);
void DecodeLanesAvx2(const TLanePlan& plan, const TLaneFrames& frames);
void DecodeLanesAvx512(const TLanePlan& plan, const TLaneFrames& frames);

// The sum-product rule's clipping: an incoming message is held to +-kSpaMessageClip before tanh,
// and a product of tanh to +-kSpaProductClip before atanh, so no message is infinite.
constexpr double kSpaMessageClip = 30.0;
constexpr double kSpaProductClip = 1.0 - 1e-9;

}  // namespace ldpc
