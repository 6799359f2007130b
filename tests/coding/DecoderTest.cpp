// The decoders: every kernel row against its scalar twin bit for bit, the
// decoders correcting what they should, the options' refusals, and the AWGN
// point's counts for any thread count.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "channel/coding/AwgnPoint.h"
#include "channel/coding/LdpcDecoder.h"
#include "channel/coding/LdpcKernels.h"
#include "channel/coding/QuasiCyclicCodes.h"
#include "channel/coding/SystematicEncoder.h"
#include "channel/kernels/KernelTable.h"
#include "channel/noise/Noise.h"

namespace {

// Entry f of both lists belongs to the same frame: the codeword sent and the channel values
// received for it.
struct TNoisyFrames {
  std::vector<std::vector<unsigned char>> sent;
  std::vector<std::vector<double>> llr;
};

// Random codewords of the code through BPSK and AWGN at Eb/N0 in dB.
TNoisyFrames NoisyFrames(const TLdpcCode& code, int count, double ebN0Db) {
  const std::unique_ptr<TSystematicEncoder> encoder = EncoderFor(code);
  const auto n = static_cast<std::size_t>(code.h.n);
  // The rate comes from the encoder's real number of information bits, 540/648 for the 802.11n
  // code, because Eb/N0 is converted to a noise level per code bit.
  const double rate = static_cast<double>(encoder->InformationPositions().size()) / code.h.n;
  const double sigma = AwgnSigma(rate, ebN0Db);
  TNoisyFrames frames;
  std::vector<unsigned char> information(encoder->InformationPositions().size());
  std::vector<double> noise(n);
  for (int f = 0; f < count; ++f) {
    RandomBits(3, 11, static_cast<std::uint64_t>(f), information);
    std::vector<unsigned char> word(n);
    encoder->Encode(information, word);
    StandardNormals(3, 12, static_cast<std::uint64_t>(f), noise);
    std::vector<double> llr(n);
    // Bit 0 is sent as +1 and bit 1 as -1, and the channel value is 2y/sigma^2, so a positive
    // value favours 0. With sigma 0.5 and no noise, a 1 gives -2/0.25 = -8. The sequence
    // detector's tests use the opposite sign, where positive means 1.
    for (std::size_t v = 0; v < n; ++v) llr[v] = 2 * ((1.0 - 2.0 * word[v]) + sigma * noise[v]) / (sigma * sigma);
    frames.sent.push_back(std::move(word));
    frames.llr.push_back(std::move(llr));
  }
  return frames;
}

struct TDecoded {
  std::vector<std::vector<double>> posterior, extrinsic;
  std::vector<int> iterations;
  std::vector<bool> failed;
};

// Decodes all frames in one call with the given kernel, so that runs differing only in kernel or
// in batch can be compared field by field.
TDecoded DecodeAll(const TLdpcCode& code, const TDecoderSettings& settings, const TNoisyFrames& input,
                   ldpc::TDecodeLanes* kernel) {
  TLdpcDecoder decoder(code.h, settings, kernel);
  const auto n = static_cast<std::size_t>(code.h.n);
  TDecoded out;
  // The outputs get their full size before the frames are built, because the frames refer to this
  // storage and the decoder writes through them. Resizing a vector afterwards would leave them
  // pointing at freed memory.
  out.posterior.assign(input.llr.size(), std::vector<double>(n));
  out.extrinsic.assign(input.llr.size(), std::vector<double>(n));
  std::vector<TDecodeFrame> frames;
  for (std::size_t f = 0; f < input.llr.size(); ++f)
    frames.push_back({input.llr[f], out.posterior[f], out.extrinsic[f]});
  decoder.Decode(frames);
  for (const TDecodeFrame& frame : frames) {
    // Iteration counts and failure flags live in the frames, which end with this function, so they
    // are copied out.
    out.iterations.push_back(frame.iterations);
    out.failed.push_back(frame.failed);
  }
  return out;
}

// Comparing bytes is stricter than comparing values: 0.0 and -0.0 count as different. The loop
// runs over a, so b must hold at least as many frames, of the same lengths.
bool SameBits(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b) {
  for (std::size_t f = 0; f < a.size(); ++f)
    if (std::memcmp(a[f].data(), b[f].data(), a[f].size() * sizeof(double)) != 0) return false;
  return true;
}

TDecoderSettings Settings(const char* rule, TSchedule schedule, int iterations, bool stop) {
  TDecoderSettings settings;
  // The reader returns an empty string on success and a message on refusal, so a mistyped rule in
  // a test is reported here.
  EXPECT_EQ(ReadDecoderRule(rule, settings), "");
  settings.schedule = schedule;
  settings.iterations = iterations;
  settings.stopWhenValid = stop;
  return settings;
}

struct TDecoderCase {
  const char* rule;
  TSchedule schedule;
  bool stop;
};

class DecoderKernelTest : public testing::TestWithParam<TDecoderCase> {};

// 20 frames (a full batch and a part) near the waterfall, where frames differ in iterations and some fail.
TEST_P(DecoderKernelTest, EveryRowMatchesItsTwinBitForBit) {
  const TLdpcCode code = *QuasiCyclicCodeNamed("802.11n:5/6:648");
  const TNoisyFrames input = NoisyFrames(code, 20, 3.2);
  const TDecoderSettings settings = Settings(GetParam().rule, GetParam().schedule, 12, GetParam().stop);
  // Every vector row is held to this one result, from the scalar twin of the first row.
  const TDecoded twin = DecodeAll(code, settings, input, kernels::kLdpcDecodeLanes[0].scalarTwin);
  int rowsRun = 0;
  for (const auto& row : kernels::kLdpcDecodeLanes) {
    // Running a row whose instructions the processor lacks would crash the test, so such rows are
    // passed over. If none is left, the test is reported as skipped instead of passed, since
    // nothing was compared.
    if (!kernels::ProcessorRuns(row.instructionSet)) continue;
    ++rowsRun;
    const TDecoded vector = DecodeAll(code, settings, input, row.function);
    EXPECT_TRUE(SameBits(vector.posterior, twin.posterior)) << row.name;
    EXPECT_TRUE(SameBits(vector.extrinsic, twin.extrinsic)) << row.name;
    EXPECT_EQ(vector.iterations, twin.iterations) << row.name;
    EXPECT_EQ(vector.failed, twin.failed) << row.name;
  }
  if (rowsRun == 0) GTEST_SKIP() << "this processor runs no vector row";
}

TEST_P(DecoderKernelTest, AFrameDecodesAloneAsInItsBatch) {
  const TLdpcCode code = *QuasiCyclicCodeNamed("802.11n:5/6:648");
  const TNoisyFrames input = NoisyFrames(code, 5, 3.2);
  const TDecoderSettings settings = Settings(GetParam().rule, GetParam().schedule, 12, GetParam().stop);
  const TDecoded batch = DecodeAll(code, settings, input, nullptr);
  for (std::size_t f = 0; f < input.llr.size(); ++f) {
    // A batch of one holding the same channel values: the result must not depend on which other
    // frames share the batch, including when they finish earlier or later.
    const TNoisyFrames one{{input.sent[f]}, {input.llr[f]}};
    const TDecoded alone = DecodeAll(code, settings, one, nullptr);
    EXPECT_TRUE(SameBits(alone.posterior, {batch.posterior[f]})) << f;
    EXPECT_EQ(alone.iterations.front(), batch.iterations[f]);
  }
}

TEST_P(DecoderKernelTest, CorrectsFramesAboveTheWaterfall) {
  const TLdpcCode code = *QuasiCyclicCodeNamed("802.16e:1/2:576");
  const TNoisyFrames input = NoisyFrames(code, 16, 4.0);
  const TDecoderSettings settings = Settings(GetParam().rule, GetParam().schedule, 50, GetParam().stop);
  const TDecoded decoded = DecodeAll(code, settings, input, nullptr);
  for (std::size_t f = 0; f < input.llr.size(); ++f) {
    EXPECT_FALSE(decoded.failed[f]);
    for (std::size_t v = 0; v < input.sent[f].size(); ++v) {
      // A negative posterior decides for bit 1. The assertion ends the test at the first wrong
      // bit, so a bad frame does not print hundreds of messages.
      ASSERT_EQ(decoded.posterior[f][v] < 0, input.sent[f][v] != 0) << "frame " << f << " bit " << v;
      // The channel value is rounded to float before the subtraction because the equality is
      // exact, and the unrounded double would give a slightly different difference.
      EXPECT_EQ(decoded.extrinsic[f][v], decoded.posterior[f][v] - static_cast<float>(input.llr[f][v]));
    }
    // With early stopping a frame must finish inside the budget of 50; without it every frame runs
    // all 50 iterations, even after its word is valid.
    if (GetParam().stop) EXPECT_LT(decoded.iterations[f], 50);
    else EXPECT_EQ(decoded.iterations[f], 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Decoders, DecoderKernelTest,
                         testing::Values(TDecoderCase{"nms:0.75", TSchedule::Layered, false},
                                         TDecoderCase{"nms:0.75", TSchedule::Flooding, true},
                                         TDecoderCase{"oms:0.5", TSchedule::Layered, true},
                                         TDecoderCase{"oms:0.5", TSchedule::Flooding, false},
                                         TDecoderCase{"spa", TSchedule::Layered, true},
                                         TDecoderCase{"spa", TSchedule::Flooding, false}));

TEST(DecoderTest, ReportsAFailureWhenTheSyndromeStaysNonZero) {
  const TLdpcCode code = *QuasiCyclicCodeNamed("802.11n:5/6:648");
  // At -2 dB the noise is too strong for this high-rate code, so no frame reaches a valid word.
  // Early stopping is on but never triggers, and each frame uses its whole budget of 5.
  const TNoisyFrames input = NoisyFrames(code, 4, -2.0);
  const TDecoded decoded = DecodeAll(code, Settings("nms:0.75", TSchedule::Layered, 5, true), input, nullptr);
  for (std::size_t f = 0; f < 4; ++f) {
    EXPECT_TRUE(decoded.failed[f]);
    EXPECT_EQ(decoded.iterations[f], 5);
  }
}

// The three option readers share one signature, so a single list can pair each refused text with
// the reader that must refuse it.
struct TRefusal {
  std::string (*reader)(std::string_view, TDecoderSettings&);
  const char* text;
};

TEST(DecoderSettingsTest, RefusesValuesOutOfRange) {
  // Several values lie just past a limit: 1000000 is one more than the 999999 accepted below. NaN
  // needs its own case because every ordered comparison with it is false, so a check that only
  // asks whether a value is too small or too large would let it through.
  for (const TRefusal& refusal :
       {TRefusal{ReadDecoderRule, "nms:0"}, TRefusal{ReadDecoderRule, "nms:1.5"}, TRefusal{ReadDecoderRule, "oms:-1"},
        TRefusal{ReadDecoderRule, "oms:11"}, TRefusal{ReadDecoderRule, "nms:"}, TRefusal{ReadDecoderRule, "bp"},
        TRefusal{ReadDecoderRule, "nms:nan"}, TRefusal{ReadSchedule, "serial"}, TRefusal{ReadIterations, "0"},
        TRefusal{ReadIterations, "1000000"}, TRefusal{ReadIterations, "-3"}, TRefusal{ReadIterations, "5x"}}) {
    TDecoderSettings settings;
    EXPECT_NE(refusal.reader(refusal.text, settings), "") << refusal.text;
  }
  TDecoderSettings settings;
  EXPECT_EQ(ReadDecoderRule("oms:0.25", settings), "");
  EXPECT_EQ(DecoderRuleName(settings), "oms:0.25");
  EXPECT_EQ(ReadIterations("999999", settings), "");
  EXPECT_EQ(settings.iterations, 999999);
}

TEST(AwgnPointTest, CountsAreTheSameForAnyThreadCount) {
  const TLdpcCode code = *QuasiCyclicCodeNamed("802.11n:5/6:648");
  TAwgnPointSettings settings;
  settings.decoder = Settings("nms:0.75", TSchedule::Layered, 10, true);
  settings.ebN0MilliDb = 3300;
  settings.maxFrames = 300;
  settings.threads = 1;
  const TAwgnCounts one = RunAwgnPoint(code, settings);
  settings.threads = 3;
  // Only the thread count has changed, so equal counts show that neither the sharing of the work
  // nor the order of finishing affects the result.
  EXPECT_EQ(RunAwgnPoint(code, settings), one);
  EXPECT_EQ(one.frames, 300u);
  EXPECT_EQ(one.bits, 300u * 540u);
  // Some but not all frames must fail, so that the error rate lies strictly between 0 and 1 and
  // the interval can have room on both sides of it.
  EXPECT_GT(one.errorEvents, 0u);
  EXPECT_LT(one.errorEvents, 300u);
  const TFerInterval interval = FerInterval95(one);
  const double fer = static_cast<double>(one.errorEvents) / 300;
  EXPECT_LT(interval.low, fer);
  EXPECT_GT(interval.high, fer);
}

TEST(AwgnPointTest, AnEventTargetStopsAtABlockBoundary) {
  const TLdpcCode code = *QuasiCyclicCodeNamed("802.16e:1/2:576");
  TAwgnPointSettings settings;
  settings.decoder = Settings("nms:0.75", TSchedule::Layered, 5, false);
  settings.ebN0MilliDb = 0;
  settings.allZero = true;
  settings.maxFrames = 100000;
  settings.minFrameErrors = 10;
  const TAwgnCounts counts = RunAwgnPoint(code, settings);
  // The target is tested between blocks, so the count may pass 10 before the run ends. A frame
  // count below the cap of 100000 shows that the target ended it, and it is a whole number of
  // blocks.
  EXPECT_GE(counts.errorEvents, 10u);
  EXPECT_EQ(counts.frames % (4 * ldpc::kDecodeLanes), 0u);
  EXPECT_LT(counts.frames, 100000u);
  // Without early stopping each frame takes exactly 5 iterations.
  EXPECT_EQ(counts.iterations, counts.frames * 5);
}

}  // namespace
