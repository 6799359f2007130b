#pragma once
// One point of a coded frame-error-rate curve on the plain AWGN channel:
// information bits (random, or all zero), the systematic encoder, BPSK
// y = (1 - 2c) + n with sigma^2 = 1 / (2 R Eb/N0), the channel LLR 2y / sigma^2
// into the decoder, and the decoded word counted against the sent one.
//
// Frame f's bits are keyed by f and its noise by (Eb/N0, f) (channel/noise/NoiseStreams.h),
// and blocks of frames are added in frame order (channel/ber/BlockWalk.h), so the
// counts are the same for any thread count.

#include <atomic>
#include <cstdint>
#include <functional>

#include "channel/ber/PointCounts.h"
#include "channel/coding/DecoderSettings.h"
#include "channel/coding/ParityCheck.h"

struct TAwgnPointSettings {
  TDecoderSettings decoder;
  long ebN0MilliDb = 2000;  // within +-8388 dB
  std::uint64_t seed = 1;
  bool allZero = false;              // send the all-zero codeword instead of random data
  std::uint64_t maxFrames = 10000;   // at most 2^40
  std::uint64_t minFrameErrors = 0;  // 0: exactly maxFrames; else stop at a block with this many
  int threads = 1;                   // 0: every core
  const std::atomic<bool>* stop = nullptr;
};

struct TAwgnCounts {
  std::uint64_t frames = 0;
  std::uint64_t errorEvents = 0;  // frames decoded to a word other than the one sent
  std::uint64_t failures = 0;     // frames whose syndrome was not zero at the end
  std::uint64_t bits = 0;         // information bits sent
  std::uint64_t bitErrors = 0;    // information bits decoded wrong
  std::uint64_t iterations = 0;   // summed over the frames

  TAwgnCounts& operator+=(const TAwgnCounts& other);
  double MeanIterations() const { return frames ? static_cast<double>(iterations) / static_cast<double>(frames) : 0; }
  friend bool operator==(const TAwgnCounts&, const TAwgnCounts&) = default;
};

// The noise's standard deviation for a code of that rate at Eb/N0 in dB.
double AwgnSigma(double rate, double ebN0Db);

// Throws std::invalid_argument for settings it cannot run.
TAwgnCounts RunAwgnPoint(const TLdpcCode& code, const TAwgnPointSettings& settings,
                         const std::function<void(const TAwgnCounts&)>& progress = {});

// The frame-error rate's 95 % interval: the exact Poisson (Garwood) interval of
// the frame errors, as BerStatistics.h gives it, over the frames; for the rates
// a curve is read at, the binomial interval is within a part in 1/FER of it.
struct TFerInterval {
  double low, high;
};
TFerInterval FerInterval95(const TAwgnCounts& counts);
