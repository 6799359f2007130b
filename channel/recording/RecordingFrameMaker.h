#pragma once
// One frame of the density channel, from its written bits to the detector's
// input: Nf written bits c, the quiet medium around them, the read-back at the
// samples the equaliser needs, electronic noise on every sample, transition
// jitter (exact, not to first order) and the equaliser, z_k = u_{k+delay} for
// k = -margin ... Nf + m + margin - 1: the frame's samples and, for a noise
// predictor, `margin` samples of the quiet medium on each side (none by default).
//
// The random numbers of frame f at an SNR (see channel/noise/NoiseStreams.h): c from
// RandomBits(seed, kRecordingPointBitsStream, f); the noise of sample
// firstSample + i, firstSample = delay - (taps - 1), at position i of
// StandardNormals(seed, kRecordingPointNoiseStream, SnrKeyedIndex(snr, f)), times sigma;
// the noise of the margin's samples ahead of those, firstSample - j (j = 1 ... margin),
// at position j - 1 of StandardNormals(seed, kRecordingPointLeadNoiseStream,
// SnrKeyedIndex(snr, f)), so a margin changes no noise of the frame's own samples
// and a wider margin none of a narrower one's;
// the shift of transition k (k = 0 ... Nf, the last one back to the quiet
// medium) at position k of StandardNormals(seed, kRecordingPointJitterStream,
// SnrKeyedIndex(snr, f)), times sigma_j.
//
// Make is the fast chain: the noiseless equalised signal is 2 sum_k c_k h_{n-k}
// - (sum w)(sum p) with h = w * p, added a byte of written bits at a time from
// one table row per byte value; only the noise goes through the equaliser's
// taps. With jitter, the read-back r is formed the same way from p, the jitter
// terms are added where a transition is, and r goes through the taps.
// MakeReference is the plain chain (ReadBack, AddTransitionJitter, Equalize):
// both give the same z to rounding.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "channel/recording/Equalizer.h"

struct TRecordingFrameSettings {
  TRecordingChannel channel;
  TEqualizerDesign design;
  double sigma = 0;   // electronic noise
  double jitter = 0;  // sigma_j / T
  int frameBits = 4096;
  std::uint64_t seed = 1;
  long snrMilliDb = 0;  // keys the noise and the jitter
  int margin = 0;       // samples of the quiet medium before and after the frame's, 0 ... 64
};

class TRecordingFrameMaker {
 public:
  // Throws std::invalid_argument for a frame below one bit or a design with no taps.
  explicit TRecordingFrameMaker(const TRecordingFrameSettings& settings);

  int FrameBits() const { return settings_.frameBits; }
  int Memory() const { return settings_.design.target.Memory(); }
  int Margin() const { return settings_.margin; }
  // written: Nf bits; z: margin + Nf + m + margin samples, z[0] being z_{-margin}.
  void Make(std::uint64_t frame, std::span<std::uint8_t> written, std::span<double> z);
  void MakeReference(std::uint64_t frame, std::span<std::uint8_t> written, std::span<double> z);

  // A table of byte rows: row[v][o] = 2 sum_{t: bit t of v} response_{o - t}, so a
  // byte b of written bits adds row[byte] at samples 8b + first + o.
  struct TByteRows {
    int first = 0, width = 0;  // width: a multiple of 8
    std::vector<double> rows;  // 256 rows of width
  };

 private:
  void CheckSizes(std::span<const std::uint8_t> written, std::span<const double> z) const;
  void DrawFrame(std::uint64_t frame, std::span<std::uint8_t> written);
  void AddBytes(const TByteRows& rows, long firstSample, std::span<double> out);
  void AddJitter(std::span<const std::uint8_t> written, std::span<double> readBack);

  TRecordingFrameSettings settings_;
  long firstSample_ = 0;  // of the read-back window, margin included
  std::size_t samples_ = 0;
  TSampledResponse bitResponse_;
  std::vector<double> taps_, noiseTaps_;  // w and sigma w
  double quietReadBack_ = 0;              // sum p
  double quietEqualized_ = 0;             // (sum w)(sum p)
  std::shared_ptr<const TByteRows> equalizedRows_, readBackRows_;
  std::vector<double> baseResponse_;  // s(t + phase), t = -Kt ... Kt
  std::vector<std::uint8_t> bytes_;
  std::vector<double> noise_, epsilon_, readBack_, sums_;
};
