// The soft-output detector: its LLRs are the posteriors of every path of a
// short frame summed by brute force (with a noise predictor: on the whitened
// disturbance, formed independently of the combined target), its max-log
// decisions are the Viterbi detector's, a-priori values of the right sign help
// and of the wrong sign hurt, and the extrinsic value of a bit ignores its own
// a-priori value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "channel/detectors/BcjrDetector.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/InputNoise.h"
#include "channel/detectors/SoftOutput.h"
#include "channel/noise/Noise.h"

namespace {

std::vector<std::uint8_t> Bits(std::uint64_t index, std::size_t count) {
  std::vector<std::uint8_t> bits(count);
  RandomBits(6, 1, index, bits);
  return bits;
}

std::vector<double> Normals(std::uint64_t index, std::size_t count) {
  std::vector<double> values(count);
  StandardNormals(6, 2, index, values);
  return values;
}

// c_k of a frame: the data bits, 0 everywhere else (before the frame and after it).
int BitAt(std::span<const std::uint8_t> data, long k) {
  return k >= 0 && k < static_cast<long>(data.size()) ? data[static_cast<std::size_t>(k)] : 0;
}

// y_k = 1/2 sum_i g_i x_{k-i}, x = 2c - 1.
double Noiseless(const std::vector<double>& g, std::span<const std::uint8_t> data, long k) {
  double y = 0;
  for (std::size_t i = 0; i < g.size(); ++i) y += g[i] * (2 * BitAt(data, k - static_cast<long>(i)) - 1);
  return y / 2;
}

// A frame's samples z_{first} ... z_{first + count - 1} on target g, plus noise of sigma.
std::vector<double> Samples(const std::vector<double>& g, std::span<const std::uint8_t> data, long first,
                            std::size_t count, double sigma, std::uint64_t index) {
  const std::vector<double> noise = Normals(index, count);
  std::vector<double> z(count);
  for (std::size_t i = 0; i < count; ++i) z[i] = Noiseless(g, data, first + static_cast<long>(i)) + sigma * noise[i];
  return z;
}

// One short frame and what the detector knows of it.
struct TShortFrame {
  std::vector<double> g;
  std::vector<double> p;  // the predictor p_1 ... p_L
  double variance = 0;    // sigma_w^2
  std::size_t dataBits = 0;
  bool terminated = true;
  std::vector<double> z;  // z_{-L} ... z_{K'-1}
  std::vector<double> apriori;

  int Memory() const { return static_cast<int>(g.size()) - 1; }
  std::size_t Order() const { return p.size(); }
  std::size_t Steps() const { return dataBits + (terminated ? Memory() + Order() : 0); }
};

// The log-likelihood of one data word: the whitened disturbance
// w_k = e_k - sum_i p_i e_{k-i}, e = z - y, over every step, and its a-priori terms.
double LogLikelihood(const TShortFrame& frame, std::span<const std::uint8_t> data) {
  const long order = static_cast<long>(frame.Order());
  std::vector<double> e(frame.z.size());
  for (std::size_t i = 0; i < e.size(); ++i) e[i] = frame.z[i] - Noiseless(frame.g, data, static_cast<long>(i) - order);
  double sum = 0;
  for (std::size_t k = 0; k < frame.Steps(); ++k) {
    double w = e[k + frame.Order()];
    for (std::size_t i = 1; i <= frame.Order(); ++i) w -= frame.p[i - 1] * e[k + frame.Order() - i];
    sum -= w * w / (2 * frame.variance);
  }
  for (std::size_t k = 0; k < frame.apriori.size(); ++k) sum += (data[k] ? 0.5 : -0.5) * frame.apriori[k];
  return sum;
}

// Every data word's likelihood summed (or its largest taken) for c_k = 1 and for c_k = 0.
std::vector<double> BruteForceLlr(const TShortFrame& frame, bool maxLog) {
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  std::vector<std::vector<double>> terms(frame.dataBits * 2);
  std::vector<std::uint8_t> data(frame.dataBits);
  for (unsigned word = 0; word < 1u << frame.dataBits; ++word) {
    for (std::size_t k = 0; k < frame.dataBits; ++k) data[k] = (word >> k) & 1;
    const double likelihood = LogLikelihood(frame, data);
    for (std::size_t k = 0; k < frame.dataBits; ++k) terms[2 * k + data[k]].push_back(likelihood);
  }
  std::vector<double> llr(frame.dataBits);
  for (std::size_t k = 0; k < frame.dataBits; ++k) {
    double sums[2];
    for (int c = 0; c < 2; ++c) {
      const std::vector<double>& t = terms[2 * k + c];
      const double largest = *std::max_element(t.begin(), t.end());
      double rest = 0;
      for (double term : t) rest += std::exp(term - largest);
      sums[c] = maxLog ? largest : largest == kNone ? kNone : largest + std::log(rest);
    }
    llr[k] = sums[1] - sums[0];
  }
  return llr;
}

// The detector's LLRs of the frame, with the vector passes and with the scalar twin.
struct TDetected {
  std::vector<double> llr, referenceLlr;
  std::vector<std::uint8_t> decisions;
};

TDetected Detect(const TShortFrame& frame, TSoftCombine combine) {
  const TPartialResponseTarget target{"test", frame.g};
  TBcjrDetector detector(target, {frame.p, frame.variance}, combine);
  const std::size_t order = frame.Order(), inputs = frame.dataBits + (frame.terminated ? frame.Memory() : 0);
  const std::span<const double> z(frame.z);
  TDetected detected{std::vector<double>(frame.dataBits), std::vector<double>(frame.dataBits),
                     std::vector<std::uint8_t>(frame.dataBits)};
  std::vector<std::uint8_t> referenceDecisions(frame.dataBits);
  const TTermination termination = frame.terminated ? TTermination::Terminated : TTermination::Unterminated;
  TDetectorFrame detectorFrame{z.subspan(order, inputs), detected.decisions,        detected.llr,
                               z.first(order),           z.subspan(order + inputs), frame.apriori};
  detector.Detect(detectorFrame, termination);
  detectorFrame.decisions = referenceDecisions;
  detectorFrame.soft = detected.referenceLlr;
  detector.DetectReference(detectorFrame, termination);
  EXPECT_EQ(referenceDecisions, detected.decisions);
  return detected;
}

struct TBruteCase {
  std::string name;
  std::vector<double> g, p;
  double sigma;
  bool terminated = true;
  bool apriori = false;
  friend void PrintTo(const TBruteCase& c, std::ostream* out) { *out << c.name; }
};

// A short noisy frame of a case: 8 data bits (10 on the 2-state trellis).
TShortFrame ShortFrame(const TBruteCase& c, std::uint64_t index) {
  TShortFrame frame{c.g, c.p, c.sigma * c.sigma, c.g.size() == 2 ? 10u : 8u, c.terminated, {}, {}};
  const std::vector<std::uint8_t> data = Bits(index, frame.dataBits);
  const long order = static_cast<long>(frame.Order());
  frame.z = Samples(c.g, data, -order, frame.Steps() + frame.Order(), c.sigma, index);
  if (c.apriori) {
    frame.apriori = Normals(index + 1000, frame.dataBits);
    for (double& value : frame.apriori) value *= 3;
  }
  return frame;
}

class BcjrBruteForce : public testing::TestWithParam<TBruteCase> {};

}  // namespace

// Log-map LLRs are the exact posteriors; max-log ones the difference of the
// best paths with either bit: over every data word of short frames.
TEST_P(BcjrBruteForce, LlrsAreThePosteriorsOfEveryPath) {
  for (std::uint64_t index = 1; index <= 6; ++index) {
    const TShortFrame frame = ShortFrame(GetParam(), index);
    for (TSoftCombine combine : {TSoftCombine::LogMap, TSoftCombine::MaxLog}) {
      const bool maxLog = combine == TSoftCombine::MaxLog;
      const std::vector<double> expected = BruteForceLlr(frame, maxLog);
      const TDetected detected = Detect(frame, combine);
      for (std::size_t k = 0; k < frame.dataBits; ++k) {
        EXPECT_NEAR(detected.llr[k], expected[k], 1e-9) << (maxLog ? "max-log" : "log-map") << ", bit " << k;
        EXPECT_NEAR(detected.referenceLlr[k], expected[k], 1e-9) << (maxLog ? "max-log" : "log-map") << ", bit " << k;
        EXPECT_EQ(detected.decisions[k], expected[k] > 0 ? 1 : 0) << "bit " << k;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, BcjrBruteForce,
    testing::Values(TBruteCase{"dicode", {1, -1}, {}, 0.6}, TBruteCase{"pr4", {1, 0, -1}, {}, 0.5},
                    TBruteCase{"epr4", {1, 1, -1, -1}, {}, 0.7}, TBruteCase{"e2pr4", {1, 2, 0, -2, -1}, {}, 0.9},
                    TBruteCase{"e2pr4_apriori", {1, 2, 0, -2, -1}, {}, 1.2, true, true},
                    TBruteCase{"real_unterminated", {1, 0.8, -0.3, -0.5}, {}, 0.4, false},
                    TBruteCase{"pr4_unterminated_apriori", {1, 0, -1}, {}, 0.8, false, true},
                    TBruteCase{"epr4_order1", {1, 1, -1, -1}, {0.45}, 0.6},
                    TBruteCase{"pr4_order3_apriori", {1, 0, -1}, {0.3, -0.25, 0.1}, 0.7, true, true},
                    TBruteCase{"e2pr4_order2", {1, 2, 0, -2, -1}, {-0.4, 0.2}, 1.0}),
    [](const testing::TestParamInfo<TBruteCase>& info) { return info.param.name; });

namespace {

// A long noisy frame on a target through the table's bcjr row (white noise of sigma) and its viterbi row.
struct TLongFrame {
  std::vector<std::uint8_t> written;
  std::vector<double> input;
};

TLongFrame LongFrame(const TPartialResponseTarget& target, std::size_t bits, double sigma, std::uint64_t index) {
  TLongFrame frame{Bits(index, bits), {}};
  frame.input = Samples(target.g, frame.written, 0, bits + target.Memory(), sigma, index);
  return frame;
}

std::size_t Errors(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  std::size_t errors = 0;
  for (std::size_t k = 0; k < a.size(); ++k) errors += a[k] != b[k];
  return errors;
}

}  // namespace

// With the same metric up to its scale, max-log decisions are the Viterbi
// path's (noisy real-valued samples: no exact ties), on every target the Viterbi row runs.
TEST(BcjrDetector, MaxLogDecisionsAreTheViterbiDetectorsOnes) {
  for (const char* name : {"dicode", "pr4", "epr4", "e2pr4", "pr1221"}) {
    const TPartialResponseTarget target = NamedTarget(name);
    for (double sigma : {0.55, 0.8}) {
      const TLongFrame frame = LongFrame(target, 3000, sigma, 40);
      std::vector<std::uint8_t> viterbi(3000), soft(3000);
      BuildDetector("viterbi", {target})->Detect({frame.input, viterbi});
      BuildDetector(ParseDetectorChoice("bcjr"), {target, 0, {}, WhiteInputNoise(sigma)})->Detect({frame.input, soft});
      EXPECT_EQ(soft, viterbi) << name << ", sigma " << sigma;
      EXPECT_GT(Errors(soft, frame.written), 0u) << name << ": too little noise to tell";
    }
  }
}

// A-priori values with the written bit's sign lower the errors; with the opposite sign they raise them.
TEST(BcjrDetector, APrioriValuesOfTheRightSignHelpAndOfTheWrongSignHurt) {
  const TPartialResponseTarget target = NamedTarget("epr4");
  constexpr std::size_t kBits = 20000;
  const double sigma = 0.75;
  const TLongFrame frame = LongFrame(target, kBits, sigma, 50);
  std::vector<double> right(kBits), wrong(kBits);
  for (std::size_t k = 0; k < kBits; ++k) {
    right[k] = frame.written[k] ? 1.5 : -1.5;
    wrong[k] = -right[k];
  }
  for (const char* form : {"bcjr:maxlog", "bcjr:logmap"}) {
    const auto detector = BuildDetector(ParseDetectorChoice(form), {target, 0, {}, WhiteInputNoise(sigma)});
    std::vector<std::uint8_t> none(kBits), helped(kBits), misled(kBits);
    detector->Detect({frame.input, none});
    detector->Detect({frame.input, helped, {}, {}, {}, right});
    detector->Detect({frame.input, misled, {}, {}, {}, wrong});
    const std::size_t base = Errors(none, frame.written);
    EXPECT_GT(base, 100u) << form;
    EXPECT_LT(Errors(helped, frame.written), base * 3 / 4) << form;
    EXPECT_GT(Errors(misled, frame.written), base * 4 / 3) << form;
  }
}

// The exact detector's extrinsic value of a bit depends on the other bits'
// a-priori values but not on its own: changing one bit's a-priori value moves
// its posterior by exactly that change.
TEST(BcjrDetector, ABitsExtrinsicValueIgnoresItsOwnAPrioriValue) {
  const TPartialResponseTarget target = NamedTarget("e2pr4");
  const double sigma = 0.9;
  const TLongFrame frame = LongFrame(target, 200, sigma, 60);
  std::vector<double> apriori = Normals(61, 200), changed = apriori;
  changed[77] += 2.5;
  TBcjrDetector detector(target, {{}, sigma * sigma}, TSoftCombine::LogMap);
  std::vector<std::uint8_t> decisions(200);
  std::vector<double> posterior(200), changedPosterior(200), extrinsic(200), changedExtrinsic(200);
  detector.Detect({frame.input, decisions, posterior, {}, {}, apriori});
  detector.Detect({frame.input, decisions, changedPosterior, {}, {}, changed});
  ExtrinsicLlr(posterior, apriori, extrinsic);
  ExtrinsicLlr(changedPosterior, changed, changedExtrinsic);
  EXPECT_NEAR(changedExtrinsic[77], extrinsic[77], 1e-9);
  EXPECT_NEAR(changedPosterior[77] - posterior[77], 2.5, 1e-9);
  EXPECT_GT(std::fabs(changedExtrinsic[78] - extrinsic[78]), 1e-6) << "a neighbour's extrinsic value moves";
  ExtrinsicLlr(posterior, {}, extrinsic);
  EXPECT_EQ(extrinsic, posterior);
  EXPECT_THROW(ExtrinsicLlr(posterior, std::vector<double>(3), extrinsic), std::invalid_argument);
}

// The row reads its order and form, builds its predictor from the noise, and refuses what it cannot run.
TEST(BcjrDetector, TheTableRowBuildsWhatItIsAskedForAndRefusesTheRest) {
  const TDetectorChoice choice = ParseDetectorChoice("bcjr:2:logmap");
  EXPECT_EQ(choice.predictorOrder, 2);
  EXPECT_EQ(choice.form, "logmap");
  const TDetectorNoise coloured{{1.0, 0.5, 0.2, 0.05}};
  const auto detector = BuildDetector(choice, {NamedTarget("epr4"), 0, {}, coloured});
  EXPECT_TRUE(detector->GivesSoftValues());
  const auto& bcjr = dynamic_cast<const TBcjrDetector&>(*detector);
  EXPECT_EQ(bcjr.Combined().Memory(), 5);
  EXPECT_EQ(bcjr.Predictor().coefficients, DesignNoisePredictor(coloured.autocorrelation, 2).coefficients);

  const std::vector<double> input(20, 0.0), around(2, 0.0);
  std::vector<std::uint8_t> decisions(17);
  EXPECT_THROW(detector->Detect({input, decisions}), std::invalid_argument) << "no samples around the frame";
  EXPECT_NO_THROW(detector->Detect({input, decisions, {}, around, around}));
  EXPECT_THROW(detector->Detect({input, decisions, {}, around, around}, TTermination::Unterminated),
               std::invalid_argument);
  std::vector<double> wrongSoft(16);
  EXPECT_THROW(detector->Detect({input, decisions, wrongSoft, around, around}), std::invalid_argument);

  EXPECT_THROW(BuildDetector(ParseDetectorChoice("bcjr"), {NamedTarget("epr4")}), std::invalid_argument) << "no noise";
  try {
    BuildDetector(ParseDetectorChoice("bcjr:3"), {E2pr4Target(), 0, {}, coloured});
    ADD_FAILURE() << "128 states built";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("64 states"), std::string::npos) << e.what();
  }
  EXPECT_NO_THROW(BuildDetector(ParseDetectorChoice("bcjr:2"), {E2pr4Target(), 0, {}, coloured}));
  EXPECT_THROW(ParseDetectorChoice("bcjr:full"), std::invalid_argument);
  EXPECT_THROW(BuildDetector("bcjr", {NamedTarget("epr4"), 0, "full", coloured}), std::invalid_argument);
}

TEST(SoftOutput, HardDecisionsAreThePositiveValues) {
  const std::vector<double> llr{-2.0, 0.0, -0.0, 1e-300, 7.0, -1e-300};
  std::vector<std::uint8_t> bits(llr.size());
  HardDecisions(llr, bits);
  EXPECT_EQ(bits, (std::vector<std::uint8_t>{0, 0, 0, 1, 1, 0}));
}
