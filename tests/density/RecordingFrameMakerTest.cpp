#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "channel/detectors/TargetViterbi.h"
#include "channel/noise/Noise.h"
#include "channel/noise/NoiseStreams.h"
#include "channel/noise/SnrKeyedIndex.h"
#include "channel/recording/PeakSnr.h"
#include "channel/recording/RecordingFrameMaker.h"

namespace {

struct TChainCase {
  const char* channel;
  const char* target;  // "gpr": a generalised target of five taps, designed with the equaliser
  double snrDb;
  double jitter;
};

TRecordingFrameSettings FrameSettings(const TChainCase& chain, int frameBits) {
  TEqualizerSettings equalizer;
  equalizer.channel = ParseRecordingChannel(chain.channel);
  if (std::string(chain.target) != "gpr") equalizer.target = NamedTarget(chain.target);
  equalizer.sigma = SigmaForPeakSnrDb(chain.snrDb);
  equalizer.jitter = chain.jitter;
  TRecordingFrameSettings settings;
  settings.channel = equalizer.channel;
  settings.design = DesignEqualizer(equalizer);
  settings.sigma = equalizer.sigma;
  settings.jitter = chain.jitter;
  settings.frameBits = frameBits;
  settings.seed = 17;
  settings.snrMilliDb = std::lround(chain.snrDb * 1000);
  return settings;
}
}  // namespace

// The fast chain gives the plain chain's detector input to rounding, and the
// same written and detected bits: lengths across byte edges, shapes, targets,
// with and without jitter, noiseless and noisy.
TEST(RecordingFrameMaker, TheFastChainGivesThePlainChainsSamples) {
  const TChainCase chains[] = {{"lorentz:2.5", "e2pr4", 22, 0}, {"lorentz:2.5", "epr4", 18, 0},
                               {"lorentz:1", "pr4", 300, 0},    {"lorentz:2.5", "e2pr4", 22, 0.05},
                               {"lorentz:3", "epr4", 300, 0.1}, {"tanh:2", "pr2", 20, 0},
                               {"erf:1.5", "pr1221", 20, 0.05}, {"lorentz:0.5", "dicode", 12, 0},
                               {"lorentz:3", "gpr", 24, 0},     {"tanh:2.5", "gpr", 24, 0.03}};
  for (const TChainCase& chain : chains)
    for (int frameBits : {1, 7, 8, 9, 100, 4096}) {
      const TRecordingFrameSettings settings = FrameSettings(chain, frameBits);
      TRecordingFrameMaker maker(settings);
      TViterbi detector(TrellisLevels(settings.design.target));
      const std::string label = std::string(chain.channel) + " " + chain.target + " jitter " +
                                std::to_string(chain.jitter) + ", " + std::to_string(frameBits) + " bits";
      for (std::uint64_t frame : {0u, 5u}) {
        const std::size_t samples = frameBits + maker.Memory();
        std::vector<std::uint8_t> fastBits(frameBits), plainBits(frameBits);
        std::vector<double> fast(samples), plain(samples);
        maker.Make(frame, fastBits, fast);
        maker.MakeReference(frame, plainBits, plain);
        ASSERT_EQ(fastBits, plainBits) << label;
        for (std::size_t k = 0; k < samples; ++k) ASSERT_NEAR(fast[k], plain[k], 1e-12) << label << ", k " << k;
        std::vector<std::uint8_t> fastDetected(frameBits), plainDetected(frameBits);
        detector.Detect(fast, TTermination::Terminated, fastDetected);
        detector.DetectReference(plain, TTermination::Terminated, plainDetected);
        EXPECT_EQ(fastDetected, plainDetected) << label;
      }
    }
}

// The frame's random numbers are those its header names: the written bits of
// the bits stream, the noise of the SNR-keyed index (a noisy frame minus the
// noiseless one is the filtered noise).
TEST(RecordingFrameMaker, AFramesNumbersComeFromItsStreams) {
  const TChainCase chain{"lorentz:2.5", "epr4", 15, 0};
  const TRecordingFrameSettings settings = FrameSettings(chain, 64);
  TRecordingFrameSettings quiet = settings;
  quiet.sigma = 0;
  TRecordingFrameMaker maker(settings), quietMaker(quiet);
  std::vector<std::uint8_t> written(64), expected(64);
  std::vector<double> noisy(67), clean(67);
  maker.Make(9, written, noisy);
  quietMaker.Make(9, written, clean);
  RandomBits(settings.seed, kRecordingPointBitsStream, 9, expected);
  EXPECT_EQ(written, expected);
  const int taps = static_cast<int>(settings.design.taps.size());
  std::vector<double> noise(67 + taps - 1);
  StandardNormals(settings.seed, kRecordingPointNoiseStream, SnrKeyedIndex(15000, 9), noise);
  for (std::size_t k = 0; k < noisy.size(); ++k) {
    double filtered = 0;
    for (int j = 0; j < taps; ++j) filtered += settings.design.taps[j] * settings.sigma * noise[k + taps - 1 - j];
    EXPECT_NEAR(noisy[k] - clean[k], filtered, 1e-12) << k;
  }
}

// A margin for a noise predictor adds samples of the quiet medium on either
// side and changes none of the frame's own: the same bits and the same samples,
// bit for bit on the plain chain and without jitter on the fast one (whose
// jitter sums start at the window's edge, so they may round apart). The margins'
// noise is the noise ahead of the frame.
TEST(RecordingFrameMaker, AMarginChangesNoneOfTheFramesOwnSamples) {
  const TChainCase chains[] = {
      {"lorentz:2.5", "epr4", 20, 0}, {"lorentz:3", "pr4", 22, 0.05}, {"tanh:2", "gpr", 24, 0}};
  for (const TChainCase& chain : chains)
    for (int margin : {1, 3, 8}) {
      const TRecordingFrameSettings settings = FrameSettings(chain, 100);
      TRecordingFrameSettings wide = settings;
      wide.margin = margin;
      TRecordingFrameMaker maker(settings), wideMaker(wide);
      const std::size_t samples = 100 + maker.Memory(), m = static_cast<std::size_t>(margin);
      const std::string label = std::string(chain.channel) + " " + chain.target + " margin " + std::to_string(margin);
      std::vector<std::uint8_t> bits(100), wideBits(100);
      std::vector<double> z(samples), wideZ(samples + 2 * m), plain(samples), widePlain(samples + 2 * m);
      maker.Make(3, bits, z);
      wideMaker.Make(3, wideBits, wideZ);
      EXPECT_EQ(bits, wideBits) << label;
      for (std::size_t k = 0; k < samples; ++k)
        if (chain.jitter == 0) ASSERT_EQ(z[k], wideZ[k + m]) << label << ", k " << k;
        else ASSERT_NEAR(z[k], wideZ[k + m], 1e-13) << label << ", k " << k;
      maker.MakeReference(3, bits, plain);
      wideMaker.MakeReference(3, wideBits, widePlain);
      for (std::size_t k = 0; k < samples; ++k) ASSERT_EQ(plain[k], widePlain[k + m]) << label << ", k " << k;
      for (std::size_t k = 0; k < wideZ.size(); ++k) ASSERT_NEAR(wideZ[k], widePlain[k], 1e-12) << label << ", k " << k;
      EXPECT_THROW(wideMaker.Make(3, wideBits, z), std::invalid_argument) << label;
    }
  // The noise of the read-back ahead of the frame's own comes from the lead stream.
  const TRecordingFrameSettings noisy = [] {
    TRecordingFrameSettings settings = FrameSettings({"lorentz:2.5", "epr4", 20, 0}, 50);
    settings.margin = 4;
    return settings;
  }();
  TRecordingFrameSettings quiet = noisy;
  quiet.sigma = 0;
  TRecordingFrameMaker noisyMaker(noisy), quietMaker(quiet);
  std::vector<std::uint8_t> bits(50);
  std::vector<double> withNoise(50 + 3 + 8), clean(50 + 3 + 8);
  noisyMaker.Make(2, bits, withNoise);
  quietMaker.Make(2, bits, clean);
  const int taps = static_cast<int>(noisy.design.taps.size());
  std::vector<double> noise(clean.size() + taps - 1);
  std::vector<double> ahead(4);
  StandardNormals(noisy.seed, kRecordingPointLeadNoiseStream, SnrKeyedIndex(20000, 2), ahead);
  for (int j = 1; j <= 4; ++j) noise[4 - j] = ahead[j - 1];  // the j-th sample ahead of the frame's noise
  StandardNormals(noisy.seed, kRecordingPointNoiseStream, SnrKeyedIndex(20000, 2), std::span(noise).subspan(4));
  for (std::size_t k = 0; k < clean.size(); ++k) {
    double filtered = 0;
    for (int j = 0; j < taps; ++j) filtered += noisy.design.taps[j] * noisy.sigma * noise[k + taps - 1 - j];
    EXPECT_NEAR(withNoise[k] - clean[k], filtered, 1e-12) << k;
  }
  quiet.margin = 65;
  EXPECT_THROW(TRecordingFrameMaker{quiet}, std::invalid_argument);
}

TEST(RecordingFrameMaker, SnrKeyedIndicesAreDistinctAndChecked) {
  EXPECT_EQ(SnrKeyedIndex(0, 0), std::uint64_t{1} << 63);
  EXPECT_NE(SnrKeyedIndex(12000, 3), SnrKeyedIndex(12001, 3));
  EXPECT_NE(SnrKeyedIndex(12000, 3), SnrKeyedIndex(12000, 4));
  EXPECT_EQ(SnrKeyedIndex(-kSnrKeyLimitMilliDb, kSnrKeyFrames - 1), kSnrKeyFrames - 1);
  EXPECT_THROW(SnrKeyedIndex(kSnrKeyLimitMilliDb, 0), std::out_of_range);
  EXPECT_THROW(SnrKeyedIndex(-kSnrKeyLimitMilliDb - 1, 0), std::out_of_range);
  EXPECT_THROW(SnrKeyedIndex(0, kSnrKeyFrames), std::out_of_range);
  for (std::uint32_t stream : {kRecordingPointBitsStream, kRecordingPointNoiseStream, kRecordingPointJitterStream}) {
    EXPECT_GE(stream, 2000u);  // the ideal sweep's 2p, 2p + 1 for p < 1000
    EXPECT_NE(stream, 0xFFFFFFFFu);
  }
}
