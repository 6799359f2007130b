#pragma once
// An LDPC decoder over one parity-check matrix, as the AWGN point and the
// detector-decoder loop use it: a-priori LLRs in (log P(0)/P(1), from the
// channel or a detector), a-posteriori and extrinsic LLRs out (extrinsic =
// a-posteriori - a-priori), with the iterations each frame took and whether
// its syndrome was still non-zero at the end. Frames decode up to
// kDecodeLanes at a time in the lanes of the kernel this processor runs best.

#include <span>
#include <vector>

#include "channel/coding/DecodeLanes.h"
#include "channel/coding/DecoderSettings.h"
#include "channel/coding/ParityCheck.h"

struct TDecodeFrame {
  std::span<const double> apriori;  // n values in
  std::span<double> posterior;      // n values out
  std::span<double> extrinsic;      // n values out, or empty when not wanted
  int iterations = 0;               // out
  bool failed = false;              // out
};

class TLdpcDecoder {
 public:
  // kernel: the lane kernel to run (null: the fastest this processor runs).
  TLdpcDecoder(const TParityCheck& h, const TDecoderSettings& settings, ldpc::TDecodeLanes* kernel = nullptr);

  int Length() const { return plan_.n; }
  // Decodes the frames, any number, kDecodeLanes at a time.
  void Decode(std::span<TDecodeFrame> frames);

 private:
  void DecodeBatch(std::span<TDecodeFrame> frames);

  std::vector<int> rowStart_, edgeVariable_;
  ldpc::TLanePlan plan_;
  ldpc::TDecodeLanes* kernel_;
  std::vector<float> apriori_, posterior_, scratch_;
};
