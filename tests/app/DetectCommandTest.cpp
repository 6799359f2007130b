/*
 * Runs the detect command in-process on text input and checks its exit status, standard output and
 * error text. The Detect helpers put the input in a temporary file, hand it to RunDetect and
 * collect both streams in a TOutcome. Expected output is either written by hand or computed by
 * calling the channel library directly on the same samples, so the command and the library must
 * agree. The cases go from plain E2PR4 samples to other targets, then recording-channel
 * read-backs, and end with soft output. Random inputs come from fixed seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>

#include "app/commands/detect/DetectCommand.h"
#include "app/text/NumberText.h"
#include "channel/detectors/BcjrDetector.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/TargetViterbi.h"
#include "channel/runs/RecordingRun.h"
#include "channel/simulator/ChannelModel.h"

namespace {

struct TOutcome {
  int status;
  std::string out, err;
};

// RunDetect reads from a C stream, so the text goes through a temporary file, which the unique_ptr
// closes on return. The rewind is needed both to start at the first byte and because a stream may
// not switch from writing to reading without repositioning.
TOutcome Detect(const std::string& input, const DetectRequest& request) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  std::fwrite(input.data(), 1, input.size(), file.get());
  std::rewind(file.get());
  std::ostringstream out, err;
  const int status = RunDetect(request, file.get(), out, err);
  return {status, out.str(), err.str()};
}

// Without a file name in the request, the command reads the stream it is handed.
TOutcome Detect(const std::string& input, bool terminated = true) {
  return Detect(input, DetectRequest{.file = std::nullopt, .terminated = terminated});
}

// detect's request for a channel, as the command line reads it.
DetectRequest ChannelRequest(const char* channel, const char* target, const char* snr, const char* taps,
                             const char* jitter) {
  DetectRequest request;
  // The setters return an error text, empty on success, so a misspelt argument shows up here and
  // not as a puzzling result later.
  EXPECT_EQ(SetEqualizerChannel(request.channel, channel), "");
  EXPECT_EQ(SetEqualizerTarget(request.channel, target), "");
  EXPECT_EQ(SetEqualizerSnr(request.channel, snr), "");
  EXPECT_EQ(SetEqualizerTaps(request.channel, taps), "");
  EXPECT_EQ(SetEqualizerJitter(request.channel, jitter), "");
  // The setters see only request.channel, so the flags saying which options were given have to be
  // set by hand.
  request.snrGiven = request.tapsGiven = request.jitterGiven = true;
  return request;
}

// The count lets callers leave out the tail; it must not exceed the number of bits.
std::string BitText(const std::vector<std::uint8_t>& bits, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) text.push_back(static_cast<char>('0' + bits[k]));
  return text;
}

// Random user bits through the channel, a terminating tail, and noise well under the decision distance.
TEST(DetectCommand, PrintsTheSentBitsOfSlightlyNoisySamples) {
  std::mt19937 random(5);
  constexpr std::size_t kData = 500;
  std::vector<std::uint8_t> user(kData), precoded(kData + 4, 0);
  for (auto& bit : user) bit = static_cast<std::uint8_t>(random() & 1);
  // Only the first 500 places are written. The last four stay 0 and form the tail that ends the
  // trellis in the zero state.
  PrecodeBits(user, std::span(precoded).first(kData));
  std::vector<double> samples(kData + 4);
  TargetSamples(precoded, samples);
  std::uniform_real_distribution<double> noise(-0.3, 0.3);
  std::string input = "# samples\n";
  // About one sample in three is followed by a comma and a newline, the rest by a space, so the
  // parser meets mixed separators as well as the comment line above.
  for (const double sample : samples) input += std::to_string(sample + noise(random)) + (random() % 3 ? " " : ",\n");
  const TOutcome outcome = Detect(input);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Raw Data: " + BitText(user, kData) + "\nPrecoder: " + BitText(precoded, kData) + "\n");
  EXPECT_EQ(outcome.err, "");
}

TEST(DetectCommand, UnterminatedTakesEverySampleAsData) {
  // Precoded 1 0 0 0 1: samples 1 2 0 -2 0; the last sample is data too.
  const TOutcome outcome = Detect("1 2 0 -2 0", false);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The fifth sample is 1 - 1 = 0, the new bit's +1 against the first bit's -1. The raw bit is the
  // precoded bit xor the one four earlier, so the last is 1 xor 1 = 0.
  EXPECT_EQ(outcome.out, "Raw Data: 10000\nPrecoder: 10001\n");
  // Five samples less a tail of four leave one data bit, so only a single bit is printed.
  const TOutcome terminated = Detect("1 2 0 -2 -1");
  EXPECT_EQ(terminated.out, "Raw Data: 1\nPrecoder: 1\n") << "the last four samples are the tail";
}

TEST(DetectCommand, InputItCannotUseIsOneLineAndStatusOne) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1 2 3 4", "4 samples: a terminated input needs at least 5"},
      {"", "0 samples"},
      {"1 2\n3 4\n 5x\n", "line 3: '5x' is not a finite number"},
  };
  for (const auto& [input, errorPart] : cases) {
    const TOutcome outcome = Detect(input);
    EXPECT_EQ(outcome.status, 1) << input;
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(errorPart), std::string::npos) << outcome.err;
    // The first newline being the last character proves that the error is exactly one line.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
  // With no tail expected, empty input gets its own message in place of the minimum of five
  // samples.
  EXPECT_NE(Detect("", false).err.find("no samples"), std::string::npos);
  std::ostringstream out, err;
  // The newline in the file name must come out as the two characters \n, or the error would break
  // into two lines.
  EXPECT_EQ(RunDetect({.file = "/nonexistent/samples\n.txt", .terminated = true}, stdin, out, err), 1);
  EXPECT_EQ(err.str(), "e2pr4sim: detect: cannot read '/nonexistent/samples\\n.txt': No such file or directory\n");
}

// With --target the samples are the detector's input on that target's trellis: noiseless
// levels of random written bits and the target's tail give the bits back.
TEST(DetectCommand, OnATargetsTrellisReadsItsLevels) {
  std::mt19937 random(9);
  for (const char* name : {"pr4", "epr4", "pr2", "pr1221", "e2pr4"}) {
    const TPartialResponseTarget target = NamedTarget(name);
    std::vector<std::uint8_t> written(300);
    for (auto& bit : written) bit = static_cast<std::uint8_t>(random() & 1);
    std::string input, precoder, raw;
    int state = 0;  // c_{k-1} in bit 0 ... c_{k-m} in bit m-1
    // The loop runs Memory() steps past the data with zero bits, which brings the state back to 0
    // whatever was written.
    for (std::size_t k = 0; k < written.size() + target.Memory(); ++k) {
      const int bit = k < written.size() ? written[k] : 0;
      input += std::to_string(target.BranchLevel(state, bit)) + "\n";
      // The mask drops the oldest bit: with a memory of 3, state 101 and bit 0 give 1010, cut to
      // 010.
      state = ((state << 1) | bit) & ((1 << target.Memory()) - 1);
    }
    for (std::size_t k = 0; k < written.size(); ++k) {
      precoder.push_back(static_cast<char>('0' + written[k]));
      // The raw bit uses a delay of four for all these targets, even those with a shorter memory.
      // The first four bits have no earlier partner and are xored with 0.
      raw.push_back(static_cast<char>('0' + (written[k] ^ (k >= 4 ? written[k - 4] : 0))));
    }
    DetectRequest request;
    ASSERT_EQ(SetEqualizerTarget(request.channel, name), "");
    const TOutcome outcome = Detect(input, request);
    EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.err;
    EXPECT_EQ(outcome.out, "Raw Data: " + raw + "\nPrecoder: " + precoder + "\n") << name;
  }
}

// With --channel the samples are the read-back from the first sample the
// equaliser reads, as detect.csv lists a recording-channel run: its read-back
// gives the run's detected bits back, noise, jitter, an optimised target and all.
TEST(DetectCommand, TheReadBackOfARecordingRunGivesItsBitsBack) {
  struct TCase {
    const char *channel, *target, *snr, *taps, *jitter;
  };
  std::mt19937 random(3);
  for (const TCase& c : {TCase{"lorentz:2.5", "epr4", "14", "15", "0.04"}, TCase{"tanh:2", "e2pr4", "16", "11", "0"},
                         TCase{"lorentz:3", "gpr:5", "15", "21", "0"}}) {
    const DetectRequest request = ChannelRequest(c.channel, c.target, c.snr, c.taps, c.jitter);
    // The settings are built from the same strings and parsed fields as the request, so the
    // library run and the command describe one channel.
    TRecordingRunSettings settings{ParseRecordingChannel(c.channel), request.channel.target.front().fixed,
                                   request.channel.taps, request.channel.jitter};
    std::int32_t precoded[kBitsPerRun];
    for (std::int32_t& bit : precoded) bit = static_cast<std::int32_t>(random() & 1);
    const TRecordingRun run = DetectRecordingRun(precoded, settings, std::stod(c.snr), 1, 7);
    // The input text carries no index for its first sample, so the list has to start where the
    // equaliser starts reading. For output 0 that is taps - 1 samples before the delay: with 15
    // taps and a delay of 7 it would be -7.
    ASSERT_EQ(run.firstSample, run.design.delay - (request.channel.taps - 1));
    const TOutcome outcome = Detect(ShortestDecimals(run.readBack), request);
    EXPECT_EQ(outcome.status, 0) << c.channel << " " << c.target << ": " << outcome.err;
    // The expected bits are the run's decisions, not the bits sent, because noise may make the
    // detector err and the command must then err alike.
    EXPECT_EQ(outcome.out, "Raw Data: " + BitText(run.detectedUser, kBitsPerRun) +
                               "\nPrecoder: " + BitText(run.detected, kBitsPerRun) + "\n")
        << c.channel << " " << c.target;
  }
}

TEST(DetectCommand, TooShortAReadBackIsOneLineAndStatusOne) {
  const DetectRequest request = ChannelRequest("lorentz:2.5", "epr4", "20", "15", "0");
  // A 15-tap equaliser gives its first output after 15 samples, so 17 samples give 3 outputs, all
  // of them EPR4's tail. An 18th would leave one data bit.
  const TOutcome outcome = Detect("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", request);  // 17 < 14 + 3 + 1
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "e2pr4sim: detect: 17 samples: the read-back through the 15-tap equaliser needs at least 18, the last 3 "
            "detector inputs being the tail\n");
}

}  // namespace

namespace {

// The values after "Soft: " on the output's third line.
std::vector<double> SoftValues(const std::string& out) {
  // The 6 skips the label itself. Reading then runs to the end of the text, so the soft values
  // have to come last in the output.
  const std::size_t at = out.find("Soft: ");
  std::istringstream line(out.substr(at + 6));
  std::vector<double> values;
  for (double value; line >> value;) values.push_back(value);
  return values;
}

}  // namespace

// --soft adds each data bit's LLR, those of the soft-output detector told the
// noise of --snr (SNR_det on the target's levels, 2.5 a sample on E2PR4); the
// decisions are their signs, and --detector viterbi is the default's output.
TEST(DetectCommand, SoftPrintsEachDataBitsLlrOfTheNamedNoise) {
  std::mt19937 random(11);
  constexpr std::size_t kData = 300;
  std::vector<std::uint8_t> user(kData), precoded(kData + 4, 0);
  for (auto& bit : user) bit = static_cast<std::uint8_t>(random() & 1);
  PrecodeBits(user, std::span(precoded).first(kData));
  std::vector<double> samples(kData + 4);
  TargetSamples(precoded, samples);
  std::normal_distribution<double> noise(0, 0.6);
  std::string input;
  for (double& sample : samples) {
    // Each sample is replaced by what its printed text reads back to, so the detector built below
    // gets the very values the command parses and exact comparison is fair.
    sample = std::stod(ShortestDecimal(sample + noise(random)));
    input += ShortestDecimal(sample) + " ";
  }
  const TOutcome plain = Detect(input);
  DetectRequest request{.file = std::nullopt, .terminated = true};
  request.detector = "viterbi";
  EXPECT_EQ(Detect(input, request).out, plain.out);

  request.detector = "bcjr:logmap";
  request.soft = true;
  request.snrGiven = true;
  ASSERT_EQ(SetEqualizerSnr(request.channel, "9"), "");
  const TOutcome soft = Detect(input, request);
  ASSERT_EQ(soft.status, 0) << soft.err;
  const std::vector<double> llr = SoftValues(soft.out);
  ASSERT_EQ(llr.size(), kData);
  // The variance is 2.5 * 10^(-9/10) = 0.315, from the SNR of 9 dB named in the request, not the
  // 0.36 of the noise really added. The 2.5 is the sum of E2PR4's squared coefficients, 1 + 4 + 4
  // + 1 = 10, times the variance 1/4 of a random bit.
  TBcjrDetector detector(E2pr4Target(), {{}, 2.5 * std::pow(10.0, -0.9)}, TSoftCombine::LogMap);
  std::vector<std::uint8_t> decisions(kData);
  std::vector<double> expected(kData);
  detector.Detect({samples, decisions, expected});
  EXPECT_EQ(llr, expected) << "shortest decimals read back to the same values";
  const std::string precoder = soft.out.substr(soft.out.find("Precoder: ") + 10, kData);
  // A positive LLR means 1, and the sign belongs to the precoded bit, not to the raw one.
  for (std::size_t k = 0; k < kData; ++k) EXPECT_EQ(precoder[k], llr[k] > 0 ? '1' : '0') << k;
  // Were both detectors right everywhere their bits would be equal, so a difference shows that the
  // noise caused at least one error.
  EXPECT_NE(precoder, plain.out.substr(plain.out.find("Precoder: ") + 10, kData)) << "noise enough to make errors";

  request.detector = "bcjr";
  request.soft = false;
  const TOutcome hardOnly = Detect(input, request);
  EXPECT_EQ(hardOnly.out.find("Soft:"), std::string::npos);
  EXPECT_EQ(hardOnly.out, plain.out) << "max-log decisions are the Viterbi detector's";

  // Asking for soft values from a detector that has none must fail before anything is printed,
  // hence the empty output.
  request.detector = "viterbi";
  request.soft = true;
  const TOutcome refused = Detect(input, request);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "e2pr4sim: detect: --soft needs a detector with soft output, such as bcjr\n");
}

// On a recording channel the soft-output detector is told the equaliser's
// MSE: its LLRs are those of the run's equalised samples with that variance,
// and its max-log decisions the run's Viterbi decisions.
TEST(DetectCommand, SoftOnARecordingChannelIsToldTheEqualisersMse) {
  std::mt19937 random(4);
  DetectRequest request = ChannelRequest("lorentz:2.5", "epr4", "14", "15", "0.04");
  request.soft = true;
  // These repeat the request's channel, target, taps and jitter; a change to one needs the same
  // change to the other.
  const TRecordingRunSettings settings{ParseRecordingChannel("lorentz:2.5"), NamedTarget("epr4"), 15, 0.04};
  std::int32_t precoded[kBitsPerRun];
  for (std::int32_t& bit : precoded) bit = static_cast<std::int32_t>(random() & 1);
  const TRecordingRun run = DetectRecordingRun(precoded, settings, 14, 1, 7);
  const TOutcome outcome = Detect(ShortestDecimals(run.readBack), request);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out.substr(0, outcome.out.find("Soft: ")), "Raw Data: " + BitText(run.detectedUser, kBitsPerRun) +
                                                                   "\nPrecoder: " + BitText(run.detected, kBitsPerRun) +
                                                                   "\n");
  TBcjrDetector detector(NamedTarget("epr4"), {{}, run.design.mse}, TSoftCombine::MaxLog);
  std::vector<std::uint8_t> decisions(kBitsPerRun);
  std::vector<double> expected(kBitsPerRun);
  detector.Detect({run.equalized, decisions, expected});
  const std::vector<double> llr = SoftValues(outcome.out);
  // The sizes must match before the loop, which indexes both lists by the same k.
  ASSERT_EQ(llr.size(), expected.size());
  // The command is given the read-back and equalises it itself, so a small rounding difference is
  // allowed. The tolerance is absolute near zero and grows with the value: an LLR of 200 may
  // differ by about 2e-7.
  for (std::size_t k = 0; k < llr.size(); ++k) EXPECT_NEAR(llr[k], expected[k], 1e-9 * (1 + std::fabs(expected[k])));
}
