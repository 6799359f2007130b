// The recording channel's commands: the equalizer's lines against the design,
// the sweep's table against its definitions, thread counts and shards, the
// --find search, and ber-plot's figure.

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/equalizer/EqualizerCommand.h"
#include "app/commands/figures/BerPlotCommand.h"
#include "app/commands/figures/CairoFigure.h"
#include "app/commands/figures/DensityPlot.h"
#include "app/commands/sweeps/BerMergeCommand.h"
#include "app/commands/sweeps/BerResume.h"
#include "app/commands/sweeps/DensityBerTable.h"
#include "app/commands/sweeps/DensityFind.h"
#include "app/commands/sweeps/IdealTargetBerTable.h"
#include "app/commands/sweeps/SweepPoints.h"
#include "app/text/NumberText.h"
#include "channel/prediction/PredictorReport.h"
#include "channel/recording/Equalizer.h"
#include "channel/targets/TargetDistance.h"
#include "messages/MessageText.h"

namespace {

// Reads a whole field as a double. from_chars ignores the locale and takes neither leading spaces
// nor a plus sign, and the check on stop refuses trailing text, so "12 " fails. On a failure the
// expectation is recorded, the test goes on, and the value stays 0. Words such as "inf" and "nan"
// do parse, which is why some callers add a check for finite values.
double Number(std::string_view text) {
  double value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && stop == text.data() + text.size()) << "'" << text << "'";
  return value;
}

// Cuts a line at a separator and keeps the empty fields, so "a,,b" gives three. An empty line
// gives no field at all.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  // getline yields nothing after a trailing separator, so "a,b," would give two fields and a row
  // whose last column is empty would come out one short. For text split at newlines this adds an
  // empty last element, which the search for the last printed line counts on.
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

// "name: value" lines.
std::map<std::string, std::string> Lines(const std::string& text) {
  std::map<std::string, std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(": ");
    // The cut is at the first ": ", so a value may hold another one. If a name occurs twice the
    // later line wins.
    lines[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return lines;
}

// Puts the command's name in front of the options and takes the request from the real parser, so
// the tests also get the parser's defaults. A refused line is recorded with its error, but the
// function still returns a request.
TEqualizerRequest EqualizerRequest(const std::vector<const char*>& arguments) {
  std::vector<const char*> line{"equalizer"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  const TCommandLine commandLine = ParseCommandLine(line);
  EXPECT_EQ(commandLine.Action, TCommandLine::TAction::Equalizer) << commandLine.Error;
  return commandLine.Equalizer;
}

class EqualizerOutput : public testing::TestWithParam<std::vector<const char*>> {};

// Makes the design a second time from the same request and compares it with the printed lines.
// Figures taken straight from the design must match exactly; derived ones are recomputed here from
// the printed taps and sigma and may differ by rounding.
TEST_P(EqualizerOutput, PrintsTheDesignsTapsAndConsistentFigures) {
  const TEqualizerRequest request = EqualizerRequest(GetParam());
  const TEqualizerSettings settings = EqualizerSettingsOf(request);
  const TEqualizerDesign design = DesignEqualizer(settings);
  std::ostringstream out, err;
  ASSERT_EQ(RunEqualizer(request, out, err), 0) << err.str();
  EXPECT_TRUE(err.str().empty());
  std::map<std::string, std::string> lines = Lines(out.str());
  ASSERT_EQ(Number(lines["taps"]), static_cast<double>(request.taps));
  EXPECT_EQ(Number(lines["delay"]), design.delay);
  double noiseGain = 0;
  std::vector<double> taps;
  for (int j = 0; j < request.taps; ++j) {
    taps.push_back(Number(lines["w[" + std::to_string(j) + "]"]));
    // Exact equality is meant: the shortest decimal form of a double reads back to the same bits,
    // so a tap printed with fewer digits fails.
    EXPECT_EQ(taps.back(), design.taps[j]) << "tap " << j << " exactly, in its shortest form";
    // White noise of variance sigma^2 leaves a filter with variance sigma^2 times the sum of the
    // squared taps. That sum is the noise gain used for the checks below.
    noiseGain += taps.back() * taps.back();
  }
  // The line reads like "NAME G = a, b, c". The part after '=' is cut at the commas, which leaves
  // a space in front of each coefficient; the loop drops it with substr(1), since Number refuses
  // leading spaces.
  const std::vector<std::string> g = Split(Split(lines["target"], '=').back(), ',');
  ASSERT_EQ(g.size(), design.target.g.size());
  double signalPower = 0;
  for (std::size_t i = 0; i < g.size(); ++i) {
    EXPECT_EQ(Number(g[i].substr(1)), design.target.g[i]);
    signalPower += design.target.g[i] * design.target.g[i] / 4;
  }
  const double sigma = Number(lines["sigma"]);
  // The SNR is held in thousandths of a dB, hence 20000 and not 20: 22 dB is 22000, and 10^(-1.1)
  // gives a sigma of about 0.0794.
  EXPECT_NEAR(sigma, std::pow(10.0, -static_cast<double>(request.snrMilliDb) / 20000.0), 1e-15);
  EXPECT_NEAR(Number(lines["noise_gain"]), noiseGain, 1e-12 * noiseGain);
  EXPECT_NEAR(Number(lines["noise_enhancement_db"]), 10 * std::log10(noiseGain), 1e-9);
  const double mse = Number(lines["mse"]), noise = Number(lines["mse_noise"]), isi = Number(lines["mse_isi"]),
               jitter = Number(lines["mse_jitter"]);
  // The mean squared error is split into noise, intersymbol interference and jitter. The parts
  // must add up to the printed total, within rounding.
  EXPECT_NEAR(mse, noise + isi + jitter, 1e-12 * mse);
  EXPECT_NEAR(noise, sigma * sigma * noiseGain, 1e-12 * noise);
  EXPECT_GE(isi, 0);
  // Tests both directions: without --jitter the jitter part is exactly zero, and with it the part
  // must not be.
  EXPECT_EQ(jitter == 0, request.jitter == 0);
  EXPECT_NEAR(Number(lines["snr_loss_db"]), 10 * std::log10(mse / (sigma * sigma)), 1e-9);
  EXPECT_NEAR(Number(lines["snr_det_eff_db"]), 10 * std::log10(signalPower / mse), 1e-9);
  const std::vector<std::string> rho = Split(lines["noise_correlation"], ',');
  ASSERT_EQ(rho.size(), 5u);
  for (std::size_t lag = 0; lag < rho.size(); ++lag) {
    double sum = 0;
    // The correlation of the filtered noise at a lag is the sum of w[j] * w[j + lag] over the
    // noise gain, so lag 0 gives 1. With fewer taps than lags the loop does not run and the value
    // is 0: the single-tap case must print 1 and then four zeros.
    for (std::size_t j = 0; j + lag < taps.size(); ++j) sum += taps[j] * taps[j + lag];
    EXPECT_NEAR(Number(lag == 0 ? rho[lag] : rho[lag].substr(1)), sum / noiseGain, 1e-12) << "lag " << lag;
  }
}

// The cases differ in pulse shape and in target. The second is the only one with jitter, and the
// last has a single tap. The second and last give no --snr and so run on the parser's default.
INSTANTIATE_TEST_SUITE_P(
    Cases, EqualizerOutput,
    testing::Values(
        std::vector<const char*>{"--channel", "lorentz:2.5", "--target", "epr4", "--snr", "22"},
        std::vector<const char*>{"--channel", "tanh:2", "--target", "pr2", "--jitter", "0.05", "--taps", "11"},
        std::vector<const char*>{"--channel", "erf:1.5", "--target", "gpr:4", "--snr", "25.5", "--taps", "9"},
        std::vector<const char*>{"--channel", "lorentz:3.5", "--target", "e2pr4", "--taps", "1"}));

// Reads a comma-separated list whether or not a space follows the commas, and drops one leading
// space a field.
std::vector<double> Numbers(const std::string& list) {
  std::vector<double> values;
  for (const std::string& field : Split(list, ','))
    values.push_back(Number(field.front() == ' ' ? field.substr(1) : field));
  return values;
}

// The plain detector's two figures close the equaliser's lines, after every
// earlier line unchanged; --predictor L adds the predictor's figures after them,
// each the report's own number in its shortest exact form.
struct TPredictorCase {
  // The options without --predictor; the test runs them once like this and once with the order
  // added.
  std::vector<const char*> arguments;
  int order;
};

class EqualizerPredictorOutput : public testing::TestWithParam<TPredictorCase> {};

// Runs the command without and with a predictor. The plain output must be the beginning of the
// longer one, character for character, so asking for a predictor cannot alter an earlier line. The
// added lines are then compared with a report computed here, and the figures that follow from
// others are recomputed.
TEST_P(EqualizerPredictorOutput, AddsTheDetectorsFiguresAfterTheEqualisersLines) {
  const TEqualizerRequest plainRequest = EqualizerRequest(GetParam().arguments);
  const int order = GetParam().order;
  std::vector<const char*> withPredictor = GetParam().arguments;
  // Kept in a variable of its own because withPredictor stores only the pointer from c_str(). A
  // temporary string would be gone before the parser reads it.
  const std::string orderText = std::to_string(order);
  withPredictor.insert(withPredictor.end(), {"--predictor", orderText.c_str()});
  const TEqualizerRequest request = EqualizerRequest(withPredictor);
  ASSERT_EQ(request.predictorOrder, order);
  const TEqualizerSettings settings = EqualizerSettingsOf(request);
  const TEqualizerDesign design = DesignEqualizer(settings);
  const TPredictorReport report = ReportPredictor(settings, design, order);

  std::ostringstream plainOut, out, err;
  ASSERT_EQ(RunEqualizer(plainRequest, plainOut, err), 0) << err.str();
  ASSERT_EQ(RunEqualizer(request, out, err), 0) << err.str();
  const std::string equaliserLines = EqualizerText(plainRequest, design);
  ASSERT_TRUE(plainOut.str().starts_with(equaliserLines));
  // After the equaliser's own text the plain output may hold these two lines and nothing more.
  EXPECT_EQ(plainOut.str().substr(equaliserLines.size()),
            "d2min: " + ShortestDecimal(report.plain.distanceSquared) +
                "\nsnr_event_db: " + ShortestDecimal(report.plain.eventSnrDb) + "\n");
  ASSERT_TRUE(out.str().starts_with(plainOut.str())) << "the predictor's lines come after every plain one";

  std::map<std::string, std::string> lines = Lines(out.str());
  EXPECT_EQ(Number(lines["d2min"]), FindTargetMinimumDistance(design.target, 10).distanceSquared);
  EXPECT_EQ(Number(lines["snr_event_db"]), report.plain.eventSnrDb);
  EXPECT_EQ(Number(lines["predictor_order"]), order);
  const std::vector<double> disturbance = Numbers(lines["disturbance_autocorrelation"]);
  // A predictor of order L needs the autocorrelation at lags 0 to L, so L + 1 values are printed;
  // order 0 prints just one.
  ASSERT_EQ(disturbance.size(), static_cast<std::size_t>(order) + 1);
  for (int lag = 0; lag <= order; ++lag) EXPECT_EQ(disturbance[lag], report.disturbance[lag]) << lag;
  // The MSE with the noise the equaliser was designed for: a --design-snr design is judged at that noise.
  const double designedMse = design.mse - design.mseNoise + DesignNoiseVariance(settings) * design.noiseGain;
  // At lag 0 the autocorrelation is the variance of the whole disturbance, which is the mean
  // squared error. The noise part of the printed MSE is exchanged for one at the design's own
  // noise, because --design-snr may set that apart from --snr.
  EXPECT_NEAR(disturbance[0], designedMse, 1e-14 * designedMse);
  // Order 0 has no coefficients, and the line says "none" instead of being empty.
  if (order == 0) EXPECT_EQ(lines["predictor"], "none");
  else EXPECT_EQ(Numbers(lines["predictor"]), report.predictor.coefficients);
  const double variance = Number(lines["prediction_error_variance"]);
  EXPECT_EQ(variance, report.predictor.errorVariance);
  EXPECT_NEAR(Number(lines["prediction_gain_db"]), 10 * std::log10(disturbance[0] / variance), 1e-9);
  const std::string combined = lines["combined_target"];
  ASSERT_TRUE(combined.starts_with(report.combined.name + " G = ")) << combined;
  // The offset of 2 skips the '=' and the space after it, so the first coefficient starts cleanly.
  const std::vector<double> g = Numbers(combined.substr(combined.find('=') + 2));
  EXPECT_EQ(g, report.combined.g);
  // Combining the target with a predictor of order L lengthens it by L coefficients, as a
  // convolution with L + 1 terms does; order 0 leaves the length alone.
  EXPECT_EQ(g.size(), design.target.g.size() + static_cast<std::size_t>(order));
  EXPECT_EQ(Number(lines["combined_d2min"]), report.predictive.distanceSquared);
  const double eventDb = Number(lines["combined_snr_event_db"]);
  EXPECT_EQ(eventDb, report.predictive.eventSnrDb);
  EXPECT_NEAR(Number(lines["event_gain_db"]), eventDb - Number(lines["snr_event_db"]), 1e-9);
  EXPECT_EQ(Number(lines["channel_d2min"]), report.channelBound.distanceSquared);
  EXPECT_EQ(Number(lines["channel_bound_snr_db"]), report.channelBound.snrDb);
  const std::vector<std::string> last = Split(out.str(), '\n');
  // The output ends in a newline, so Split adds an empty element and the last printed line is the
  // one before it.
  EXPECT_TRUE(last[last.size() - 2].starts_with("channel_bound_snr_db: ")) << "the last line";
}

// Orders 0 and 8 are the two ends of the accepted range. The second case adds jitter to the
// disturbance, and the last is designed with --design-snr, the case in which the noise of the
// design is set separately.
INSTANTIATE_TEST_SUITE_P(
    Cases, EqualizerPredictorOutput,
    testing::Values(TPredictorCase{{"--channel", "lorentz:2.5", "--target", "pr4", "--snr", "22"}, 0},
                    TPredictorCase{{"--channel", "lorentz:3", "--target", "epr4", "--snr", "22", "--jitter", "0.03"},
                                   3},
                    TPredictorCase{{"--channel", "lorentz:2", "--target", "e2pr4", "--snr", "18", "--taps", "21"}, 8},
                    TPredictorCase{{"--channel", "tanh:2", "--target", "gpr:4", "--design-snr", "25"}, 2}));

// Beyond numbers out of range, the list has other spellings of a valid order: "3.0" and "03" are
// refused although both mean 3. The expected text quotes the argument with the same helper that
// escapes text for messages, so the empty argument appears as an empty pair of quotes.
TEST(EqualizerPredictor, RefusesAnOrderOutsideZeroToEight) {
  for (const char* order : {"9", "-1", "", "3.0", "03", "x", "10"}) {
    const TCommandLine line = ParseCommandLine(
        std::vector<const char*>{"equalizer", "--channel", "lorentz:2.5", "--target", "epr4", "--predictor", order});
    EXPECT_EQ(line.Action, TCommandLine::TAction::Refuse) << order;
    EXPECT_EQ(line.Error, "e2pr4sim: --predictor needs an order from 0 to 8, not " + QuotedForMessage(order) +
                              "; try 'e2pr4sim --help'");
  }
}

// A small sweep: three densities of the Lorentzian and of tanh, two targets, two SNRs.
struct TSweep {
  // The parser fills both members from a single ber line, and the sweep functions take them side
  // by side. Bits, frame, seed, threads and shard sit in ber, the recording channel and its
  // targets in density, so a sweep has to be passed on as the pair.
  BerRequest ber;
  TDensityBerRequest density;
};

// The caller's channel text decides how many densities there are; two targets and the SNRs 14 and
// 17 dB then give four points a density. For example "lorentz:2:3:1" has densities 2 and 3 and
// makes 8 points. Each point runs 30000 bits in frames of 1000 with a fixed seed, so two sweeps of
// the same channel can be compared as text.
TSweep SmallSweep(const char* channel, unsigned threads) {
  const TCommandLine line =
      ParseCommandLine(std::vector<const char*>{"ber", "--channel", channel, "--target", "pr4,gpr:3", "--snr",
                                                "14:17:3", "--bits", "30000", "--frame", "1000", "--seed", "5"});
  EXPECT_EQ(line.Action, TCommandLine::TAction::Ber) << line.Error;
  TSweep sweep{line.Ber, line.DensityBer};
  sweep.ber.threads = threads;
  return sweep;
}

std::string DensityBerCsv(const std::vector<TSweepRow>& rows) { return SweepCsv(kRecordingSweepColumns, rows); }

std::string SweepCsvOf(const TSweep& sweep) { return DensityBerCsv(RunSweep(sweep.ber, sweep.density)); }

TSweepShard ParseDensityBerShard(std::string_view text) { return ParseSweepShard(kRecordingSweepColumns, text); }

// Reads the table back by column name and checks each row against the formulas, so a value in the
// wrong column shows up. Random counts are held only to relations that any outcome must satisfy.
TEST(DensitySweepTable, ColumnsFollowTheirDefinitions) {
  for (const char* channel : {"lorentz:1.5:2.5:0.5", "tanh:1:2:0.5"}) {
    const TSweep sweep = SmallSweep(channel, 1);
    const std::string csv = SweepCsvOf(sweep);
    std::istringstream lines(csv);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header, kDensityBerCsvHeader);
    const std::vector<std::string> names = Split(header, ',');
    int rows = 0;
    for (std::string line; std::getline(lines, line); ++rows) {
      const std::vector<std::string> fields = Split(line, ',');
      // An ASSERT, because the loop below indexes fields by the header's length and would run past
      // the end of a short row.
      ASSERT_EQ(fields.size(), names.size()) << line;
      std::map<std::string, std::string> row;
      for (std::size_t i = 0; i < names.size(); ++i) row[names[i]] = fields[i];
      const double ds = Number(row["density"]), snr = Number(row["snr_db"]);
      if (row["channel"] == "lorentz") {
        // The offset depends on the density alone. At Ds 2 it is 10 log10(pi/4), about -1.05 dB;
        // the SNR_b offset below is 10 log10(2 pi/80), about -11.05 dB.
        EXPECT_NEAR(Number(row["snr_t_db"]) - snr, 10 * std::log10(M_PI * ds / 8), 1e-12);
        EXPECT_NEAR(Number(row["snr_b_db"]) - snr, 10 * std::log10(M_PI * ds / (16 * (1 + ds * ds))), 1e-12);
      } else {
        EXPECT_EQ(row["snr_t_db"], "") << "SNR_t is the Lorentzian's only";
        EXPECT_LT(Number(row["snr_b_db"]), snr);
      }
      EXPECT_NEAR(Number(row["sigma"]), std::pow(10.0, -snr / 20), 1e-15);
      const double bits = Number(row["bits"]), errors = Number(row["bit_errors"]), ber = Number(row["ber"]);
      EXPECT_EQ(bits, 30000);
      // Exact equality again: the rate is printed so that it reads back to the same double as the
      // quotient of the two counts.
      EXPECT_EQ(ber, errors / bits);
      EXPECT_LE(Number(row["ber_low"]), ber);
      EXPECT_GE(Number(row["ber_high"]), ber);
      // Holds for a row without any error too: its upper bound stays above zero, since a finite
      // number of bits cannot prove a rate of zero.
      EXPECT_GT(Number(row["ber_high"]), 0);
      // An error event holds at least one wrong bit, so there can be no more events than errors.
      EXPECT_LE(Number(row["error_events"]), errors);
      EXPECT_EQ(Number(row["user_ber"]), Number(row["user_bit_errors"]) / bits);
      EXPECT_EQ(row["taps"], "15");
      EXPECT_EQ(row["jitter"], "0");
      EXPECT_TRUE(std::isfinite(Number(row["noise_enhancement_db"])));
      // The limit is loose on purpose; it catches minus infinity and nan, which fail this
      // comparison.
      EXPECT_GT(Number(row["mse_loss_db"]), -100);
      EXPECT_TRUE(std::isfinite(Number(row["snr_det_eff_db"])));
    }
    // Three densities, two targets and two SNRs make 12 rows. Without this count an empty table
    // would pass, as the loop would check nothing.
    EXPECT_EQ(rows, 3 * 2 * 2) << channel;
  }
}

// The table must be the same text however the work is divided: with one thread, with two, and from
// three shards put together. Any dependence of the random numbers on thread or shard would show as
// a changed count.
TEST(DensitySweepTable, TheSameForAnyThreadCountAndFromShardsMerged) {
  const TSweep one = SmallSweep("lorentz:2:3:1", 1);
  const std::string csv = SweepCsvOf(one);
  const TSweep two = SmallSweep("lorentz:2:3:1", 2);
  EXPECT_EQ(SweepCsvOf(two), csv);
  std::vector<std::string> files;
  std::vector<TSweepShard> shards;
  // The shards arrive as 2, 0, 1 so that the merge has to restore the order of the rows by itself;
  // appending them as they come would give another text.
  for (const std::uint64_t index : {2, 0, 1}) {
    TSweep shard = SmallSweep("lorentz:2:3:1", 2);
    shard.ber.shard = ShardChoice{index, 3};
    // A shard file is the preamble, which records the sweep it belongs to, followed by an ordinary
    // table.
    const std::string text = ShardPreamble(shard.ber, shard.density) + SweepCsvOf(shard);
    EXPECT_TRUE(IsShardWithHeader(text, kDensityBerCsvHeader));
    EXPECT_NE(text.find("channel=lorentz:2:3:1 targets=pr4,gpr:3 taps=15 jitter=0 precoder=4 snr=14:17:3 bits=30000 "
                        "frame=1000 seed=5"),
              std::string::npos)
        << text;
    shards.push_back(ParseDensityBerShard(text));
    // The names run parallel to the shards: files[i] belongs to shards[i].
    files.push_back("shard-" + std::to_string(index));
  }
  EXPECT_EQ(DensityBerCsv(MergeSweepShards(files, shards)), csv);
}

// A shard is read against its own sweep line: one cut short at a line end, one
// with a row too many or a row edited, is refused by itself, so that a merge
// blames the file that is wrong and not the intact ones beside it.
TEST(DensitySweepTable, AShardIsCheckedAgainstItsOwnSweepLine) {
  TSweep sweep = SmallSweep("lorentz:2:3:1", 2);
  sweep.ber.shard = ShardChoice{0, 2};
  const std::string text = ShardPreamble(sweep.ber, sweep.density) + SweepCsvOf(sweep);
  // The unedited shard must be read first, so the refusals below can come only from the edits.
  ASSERT_NO_THROW(ParseDensityBerShard(text));
  // The search starts before the final newline, finds the newline that ends the row before, and
  // steps one past it: lastRow is where the last row begins.
  const std::size_t lastRow = text.rfind('\n', text.size() - 2) + 1;
  const std::string lastLine = text.substr(lastRow);
  std::string edited = text;
  edited.replace(edited.find("\nlorentz,2,") + 1, 10, "lorentz,2.5,");
  struct TCase {
    const char* what;
    std::string text, error;
  };
  for (const TCase& c :
       {TCase{"cut after a row", text.substr(0, lastRow), "the file is cut short"},
        TCase{"a row too many", text + lastLine, "more than the"},
        TCase{"a row edited", edited, "line 4: Ds 2.5 pr4 at 14 dB, where the sweep line names Ds 2 pr4"}}) {
    try {
      ParseDensityBerShard(c.text);
      // Reached only when nothing was thrown. ADD_FAILURE records the failure without throwing, so
      // the handler below does not take it for the expected refusal.
      ADD_FAILURE() << c.what << ": read without a word";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// A row's check prints it from its counts, which for a row without error
// events designs its equaliser: a design that fails there is blamed on the row's line.
TEST(DensitySweepTable, AShardRowWhoseDesignFailsIsNamedByItsLine) {
  TSweep sweep = SmallSweep("lorentz:2:3:1", 2);
  // Shard 0 of 1 holds the whole sweep but still has the preamble the shard reader asks for.
  sweep.ber.shard = ShardChoice{0, 1};
  const std::string text = ShardPreamble(sweep.ber, sweep.density) + SweepCsvOf(sweep);
  // A copy of the column set with only its printing function replaced, so the design failure
  // happens at will and does not hang on a numerically awkward channel.
  TSweepColumns<TSweepRow> designFails = kRecordingSweepColumns;
  // The return type must be spelled out: a body that only throws would otherwise be deduced as
  // returning void, which does not fit a function that returns a string.
  designFails.line = [](const TSweepRow&) -> std::string {
    throw TIllConditionedDesign("the equaliser's design matrix R is not positive definite");
  };
  try {
    ParseSweepShard(designFails, text);
    ADD_FAILURE() << "read without a word";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "line 4: the equaliser's design matrix R is not positive definite");
  }
}

// A table of 32,000 points of one bit each, cut short before its last: far
// larger than 4 MiB, and resumed whole, since its bounds follow from its sweep.
TEST(DensitySweepTable, ATableLargerThanFourMebibytesResumes) {
  // Eight densities (0.5 to 4 by 0.5), four targets and 1000 SNRs (-50 to 199.75 by 0.25, which is
  // 999 steps) give the 32,000 points. No sweep is run; the rows are made up below.
  const TCommandLine line = ParseCommandLine(
      std::vector<const char*>{"ber", "--channel", "lorentz:0.5:4:0.5", "--target", "pr4,epr4,e2pr4,pr2", "--snr",
                               "-50:199.75:0.25", "--bits", "1", "--frame", "1", "--resume", "t.csv"});
  ASSERT_EQ(line.Action, TCommandLine::TAction::Ber) << line.Error;
  const BerRequest ber = WithResumeTarget(line.Ber);
  const std::vector<TSweepPoint> points = SweepPointsOf(ber, line.DensityBer);
  ASSERT_EQ(points.size(), 32000u);
  std::vector<std::string> lines;
  // The bound i + 1 leaves out the last point, so 31,999 rows are written and the table is an
  // unfinished one.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    TSweepRow row{points[i].recording, points[i].snrMilliDb, {}, {}};
    // The single error event matters: a row without events would need its equaliser designed when
    // it is printed, and that for thousands of rows.
    row.counts = {.frames = 1, .bits = 1, .bitErrors = 1, .errorEvents = 1, .userBitErrors = {1}};
    row.design = {-1.0 / 3, -2.0 / 3, -4.0 / 3};  // design figures in full, as most rows print them
    lines.push_back(DensityBerCsvRow(row));
  }
  const TSweepTableFormat format = SweepTableFormat(ber, line.DensityBer);
  const std::string text = SweepTableText(format, lines);
  // Guards the test's own premise: 4 MiB is 4,194,304 bytes, so the rows must average about 131
  // bytes. If rows became shorter, the test would stop here and not pass without testing the size.
  ASSERT_GT(text.size(), std::size_t{4} << 20);
  // The process id in the name keeps test processes that run at the same time from writing to one
  // file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("e2pr4sim-large-" + std::to_string(::getpid()) + ".csv");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is read. Binary mode keeps the bytes as they are.
  std::ofstream(file, std::ios::binary) << text;
  TSweepRows<TSweepRow> resumed;
  // The exception is caught here so that the large file is removed in either case; resumed then
  // stays empty and the last comparison fails as well.
  try {
    resumed = ReadResumedRows(format, kRecordingSweepColumns, points, file.string());
  } catch (const std::runtime_error& e) {
    ADD_FAILURE() << e.what();
  }
  std::filesystem::remove(file);
  EXPECT_EQ(resumed.lines, lines);
}

TEST(DensityFind, InterpolatesLogBerLinearlyInSnr) {
  EXPECT_NEAR(InterpolatedSnrDb(10, 1e-3, 11, 1e-5, 1e-4), 10.5, 1e-12);
  EXPECT_NEAR(InterpolatedSnrDb(20, 2e-4, 20.5, 5e-5, 1e-4), 20.25, 1e-12);
  EXPECT_NEAR(InterpolatedSnrDb(10, 1e-2, 10.5, 1e-3, 1e-4), 11, 1e-12) << "beyond the points: extrapolated";
}

// A Lorentzian point at Ds 2.5, 15 taps and SNR_p 30 dB that saw a million bits and no error event.
TSweepRow RowWithoutEvents(const std::string& target) {
  TSweepRow row;
  // Densities are kept in thousandths like the SNRs, so 2500 is Ds 2.5.
  row.recording = TRecordingPlace{TTransitionShape::Lorentz, 2500, target, 15, 0};
  row.snrMilliDb = 30000;
  row.counts.bits = 1'000'000;
  return row;
}

// With a Poisson mean m the chance of seeing no event is e^-m. It drops to 0.025 at m = 3.69, the
// upper end of a two-sided 95% interval when nothing was seen.
const double kNoEventLimit = -std::log(0.025);  // chi2(0.975; 2) / 2

// The upper end of a million bits' interval without events: the Poisson limit
// times the written-bit errors of the target's own least-distance events.
double HighWithoutEvents(const char* target) {
  // With 2 bit errors an event this gives 3.69 * 2 / 1e6, about 7.4e-6.
  return kNoEventLimit * FindTargetMinimumDistance(NamedTarget(target)).BitErrorsPerEvent() / 1e6;
}

// A point that saw no error event bounds its rate by the Poisson limit of 3.69
// events times the written-bit errors of its own target's least-distance
// events: about 2 for PR4 and EPR4, not the ideal channel's user-bit count.
TEST(DensityBerTable, AnIntervalWithoutEventsScalesByItsOwnTargetsEvents) {
  for (const char* target : {"pr4", "epr4", "e2pr4"}) {
    const TSweepRow row = RowWithoutEvents(target);
    EXPECT_NEAR(DeriveDensityBerColumns(row).berHigh, HighWithoutEvents(target), 1e-15) << target;
    EXPECT_EQ(DeriveDensityBerColumns(row).berLow, 0) << target;
  }
  // The gpr:5 target comes from the equaliser's design and not from a name, so there is no fixed
  // count to compare with. The bound is only held between one and ten bit errors an event, 3.69e-6
  // to 3.69e-5; the factor just below 1 allows for rounding.
  const double high = DeriveDensityBerColumns(RowWithoutEvents("gpr:5")).berHigh;
  EXPECT_GE(high, kNoEventLimit / 1e6 * (1 - 1e-12)) << "an event costs one bit error at least";
  EXPECT_LT(high, kNoEventLimit * 10 / 1e6);
}

// --find's interval between a point with events and its neighbour without:
// the neighbour's end is its own target's bound, as in the sweep's table, so
// that the SNR's upper end is interpolated to it and not to the ideal E2PR4
// channel's.
TEST(DensityFind, AnIntervalEndWithoutEventsScalesByItsOwnTargetsEvents) {
  // Chosen to lie between the two ends: the upper bound of a row without events is near 7.4e-6 for
  // two bit errors an event, and the row with events has a rate of 4e-4. The upper end of the SNR
  // is therefore interpolated and not extrapolated.
  const double wanted = 1e-5;
  for (const char* target : {"pr4", "epr4"}) {
    // Starts from the row without events and changes only the SNR and the counts, so both rows
    // describe the same recording place. StraddledRow takes the row above the wanted rate first,
    // which is the one at the lower SNR.
    TSweepRow above = RowWithoutEvents(target);
    above.snrMilliDb = 29500;
    above.counts = {.bits = 1'000'000, .bitErrors = 400, .errorEvents = 150};
    const TSweepRow below = RowWithoutEvents(target);
    const TDensityFindRow row = StraddledRow(wanted, above, below);
    EXPECT_TRUE(row.place == *below.recording) << target;
    EXPECT_NEAR(row.snrHighDb,
                InterpolatedSnrDb(29.5, DeriveDensityBerColumns(above).berHigh, 30, HighWithoutEvents(target), wanted),
                1e-9)
        << target;
  }
}

// Runs a real search and checks it by its last two points, which must be neighbours on the SNR
// grid with the wanted rate between them. The result row is then recomputed from those two.
TEST(DensityFind, StraddlesTheRateWithEnoughEventsAndInterpolatesBetween) {
  const TCommandLine line = ParseCommandLine(std::vector<const char*>{
      "ber", "--channel", "lorentz:2", "--target", "epr4", "--find", "3e-3", "--min-events", "30", "--frame", "2000"});
  ASSERT_EQ(line.Action, TCommandLine::TAction::Ber) << line.Error;
  // The 2000 is the density in thousandths, Ds 2 as in the channel text.
  const TDensityFindResult result = FindRequiredSnr(line.Ber, line.DensityBer, 2000, line.DensityBer.targets.front());
  ASSERT_GE(result.points.size(), 2u);
  for (const TSweepRow& point : result.points) EXPECT_EQ(point.snrMilliDb % kFindGridMilliDb, 0);
  const TSweepRow& a = result.points[result.points.size() - 2];
  const TSweepRow& b = result.points.back();
  // The search may step onto the final pair from either side, so the two points are ordered by SNR
  // and not by when they were run. The lower SNR has the higher error rate.
  const TSweepRow& above = a.snrMilliDb < b.snrMilliDb ? a : b;
  const TSweepRow& below = a.snrMilliDb < b.snrMilliDb ? b : a;
  EXPECT_EQ(below.snrMilliDb - above.snrMilliDb, kFindGridMilliDb);
  const double berAbove = DeriveDensityBerColumns(above).ber, berBelow = DeriveDensityBerColumns(below).ber;
  // A rate equal to the wanted one counts as above it; the other point must lie strictly below.
  EXPECT_GE(berAbove, 3e-3);
  EXPECT_LT(berBelow, 3e-3);
  EXPECT_GE(above.counts.errorEvents, 30u);
  EXPECT_GE(below.counts.errorEvents, 30u);
  const TDensityFindRow& row = result.row;
  EXPECT_GE(row.snrDb, above.snrMilliDb / 1000.0);
  EXPECT_LE(row.snrDb, below.snrMilliDb / 1000.0);
  EXPECT_NEAR(row.snrDb,
              InterpolatedSnrDb(above.snrMilliDb / 1000.0, berAbove, below.snrMilliDb / 1000.0, berBelow, 3e-3), 1e-12);
  EXPECT_LE(row.snrLowDb, row.snrDb);
  EXPECT_GE(row.snrHighDb, row.snrDb);
  // Only the bits of the two straddling points are counted, not those of points tried on the way.
  EXPECT_EQ(row.bits, above.counts.bits + below.counts.bits);
  const std::string csv = SweepCsv(kDensityFindColumns, {row});
  EXPECT_TRUE(csv.starts_with(std::string(kDensityFindCsvHeader) + "\nlorentz,2,epr4,15,0,0.003,")) << csv;
}

// A search that found no SNR: its row reads back as written, and neither the
// sweep's figure nor ber-plot draws a point for it; ber-plot still reads the
// tables written before the reason column.
TEST(DensityFind, AFailedSearchsRowReadsBackAndIsLeftOffTheFigures) {
  // Builds a failed and a found row that differ in density, so their points could be told apart on
  // the density axis. They share channel, target, taps and wanted rate, so a failed row drawn by
  // mistake would join the found row's curve at x = 2.
  TDensityFindRow failed;
  failed.place = {TTransitionShape::Lorentz, 2000, "pr4", 3, 0};
  failed.ber = 1e-3;
  failed.bits = 9998336;
  failed.failure = "80 dB: 0 of 100 error events in 9998336 bits (--max-bits)";
  TDensityFindRow found = failed;
  found.place.densityMilli = 1000;
  found.failure.clear();
  found.snrDb = 18, found.snrLowDb = 17.9, found.snrHighDb = 18.1;
  const std::string line = DensityFindCsvRow(failed);
  // The five commas after 0.001 enclose four empty fields, the SNR columns. An empty field, unlike
  // a zero, cannot be read as a result of 0 dB.
  EXPECT_EQ(line, "lorentz,2,pr4,3,0,0.001,,,,,9998336," + failed.failure + "\n");
  // The reader takes a row without its newline, so the last character is cut off.
  const TDensityFindRow read = ParseDensityFindCsvRow(std::string_view(line).substr(0, line.size() - 1), 4);
  EXPECT_EQ(read.failure, failed.failure);
  EXPECT_EQ(DensityFindCsvRow(read), line);
  EXPECT_TRUE(DensityFindCsvRow(found).ends_with(",9998336,\n")) << "a found SNR's reason is empty";

  const std::vector<TPlotCurve> curves = RequiredSnrCurves({found, failed});
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves.front().x, std::vector<double>{1.0});
  for (const std::string& header :
       {std::string(kDensityFindCsvHeader) + "\n", std::string("channel,density,target,taps,jitter,ber,snr_db,"
                                                               "snr_t_db,snr_low_db,snr_high_db,bits\n")}) {
    const bool withReason = header.find("reason") != std::string::npos;
    std::string text = header;
    for (const TDensityFindRow& row : {found, failed}) {
      // The older header has no column to say why a search failed, so such a table is given the
      // found row only.
      if (!withReason && !Found(row)) continue;
      const std::string written = DensityFindCsvRow(row);
      // A found row ends in an empty reason, that is a comma and a newline. Cutting two characters
      // and adding the newline again gives the row in the older form.
      text += withReason ? written : written.substr(0, written.size() - 2) + "\n";
    }
    const TPlottedTable table = ReadPlottedTable(text, "t");
    ASSERT_EQ(table.curves.size(), 1u) << header;
    EXPECT_EQ(table.curves.front().x, std::vector<double>{1.0}) << header;
  }
}

// The pixels of a PNG that are not white, as a share of all.
double InkedShare(const std::filesystem::path& png, int& width, int& height) {
  // The image's size goes back through the two references. Rows are addressed by the stride, which
  // may exceed 4 * width, and the mask leaves out the top byte of a pixel so that only its colour
  // is compared with white.
  cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
  width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  long inked = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((*reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x) & 0xffffffu) != 0xffffffu) ++inked;
  cairo_surface_destroy(surface);
  // An image that could not be loaded has size 0 in cairo. It counts as no ink here instead of
  // dividing by zero, and the callers' size checks then fail.
  return width * height == 0 ? 0 : static_cast<double>(inked) / (width * height);
}

// Gives a test a folder of its own, named after the test, and removes it afterwards.
class DensityFiles : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("density-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name can be the same from one run to the next, so files left by an interrupted run are
    // cleared first. Tests that check that no figure was written rely on this.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

// Takes one request through three stages: refused because the two tables measure SNR differently,
// drawn once sameAxis is set, and refused again when a --find table joins. In between, tables are
// read without drawing to check their kind, curves and labels.
TEST_F(DensityFiles, BerPlotDrawsSeveralTablesOnOneFigure) {
  const TSweep sweep = SmallSweep("lorentz:2:3:1", 2);
  std::ofstream(folder_ / "recording.csv") << SweepCsvOf(sweep);
  std::ofstream(folder_ / "ideal.csv") << "snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,"
                                          "threshold_errors,threshold_ber,bound\n"
                                          "9,0.5,1000,50,0.05,0.03,0.07,20,80,0.08,0.04\n"
                                          "10,0.45,1000,10,0.01,0.005,0.02,5,40,0.04,0.008\n";
  TBerPlotRequest request;
  request.files = {(folder_ / "recording.csv").string(), (folder_ / "ideal.csv").string()};
  // One label for two files: it goes to the first.
  request.labels = {"recorded"};
  request.plotFile = (folder_ / "both.png").string();
  std::ostringstream out, refused, err;
  // A refusal while running gives status 1, where a command line that cannot be parsed gives 2.
  // The message names the ideal table first, although it is the second file.
  EXPECT_EQ(RunBerPlot(request, out, refused), 1);
  EXPECT_EQ(refused.str(), "e2pr4sim: ber-plot: '" + request.files[1] + "' and '" + request.files[0] +
                               "': the ideal channel's SNR, 10 log10(E/sigma^2) on its target's levels, is not a "
                               "recording channel's SNR_p, 10 log10(Vp^2/sigma^2), so they do not go on one axis "
                               "(--same-axis draws them so all the same)\n");
  EXPECT_FALSE(std::filesystem::exists(request.plotFile));
  request.sameAxis = true;
  ASSERT_EQ(RunBerPlot(request, out, err), 0) << err.str();
  int width = 0, height = 0;
  const double inked = InkedShare(folder_ / "both.png", width, height);
  EXPECT_EQ(width, 1520);
  EXPECT_EQ(height, 1040);
  EXPECT_GT(inked, 0.02) << "axes, curves and text";
  EXPECT_LT(inked, 0.6) << "a white page with a figure, not a filled one";
  const TPlottedTable table = ReadPlottedTable(SweepCsvOf(sweep), "r");
  EXPECT_EQ(table.kind, TTableKind::RecordingSweep);
  // Two densities and two targets make four curves; the two SNRs are the points along each.
  EXPECT_EQ(table.curves.size(), 4u) << "one curve a density and target";
  EXPECT_EQ(table.curves.front().label, "r: lorentz Ds 2 pr4 15 taps");
  // A closing comment line of this form marks a table as unfinished, and its curves must say so in
  // their labels.
  const TPlottedTable cut = ReadPlottedTable(SweepCsvOf(sweep) + "# cut short after 8 of 9 points\n", "r");
  EXPECT_EQ(cut.curves.front().label, "r: lorentz Ds 2 pr4 15 taps (partial)") << "a table cut short";

  // The ideal channel's targets share the ideal channel's axis: a curve a target.
  const std::string targets = std::string(kIdealTargetBerCsvHeader) +
                              "\npr4,9,0.3,1000,20,0.02,0.01,0.03,8,10,0.01,0.015\n"
                              "pr4,10,0.28,1000,8,0.008,0.003,0.016,3,4,0.004,0.006\n"
                              "epr4,9,0.4,1000,30,0.03,0.02,0.04,9,12,0.012,0.02\n";
  const TPlottedTable ideal = ReadPlottedTable(targets, "t");
  EXPECT_EQ(ideal.kind, TTableKind::IdealSweep);
  ASSERT_EQ(ideal.curves.size(), 2u) << "one curve a target";
  EXPECT_EQ(ideal.curves.front().label, "t: pr4");
  std::ofstream(folder_ / "targets.csv") << targets;
  TBerPlotRequest idealOnly;
  idealOnly.files = {(folder_ / "ideal.csv").string(), (folder_ / "targets.csv").string()};
  idealOnly.plotFile = (folder_ / "ideal-targets.png").string();
  std::ostringstream idealErr;
  // Both tables hold the ideal channel's SNR, so they are drawn together without sameAxis.
  EXPECT_EQ(RunBerPlot(idealOnly, out, idealErr), 0) << idealErr.str();

  std::ofstream(folder_ / "find.csv") << kDensityFindCsvHeader << "\nlorentz,2,epr4,15,0,0.0001,20,19.0,19.8,20.2,9,\n";
  request.files.push_back((folder_ / "find.csv").string());
  std::ostringstream err2;
  // sameAxis is still set on this request and does not help: a --find table plots the required SNR
  // against density, and the others plot an error rate against SNR.
  EXPECT_EQ(RunBerPlot(request, out, err2), 1);
  EXPECT_NE(err2.str().find("do not go on one figure"), std::string::npos) << err2.str();
}

namespace {

// A path of an SVG cairo wrote: its fill and stroke colours, its dashes and its points.
struct SvgPath {
  std::string fill, stroke, dashes;
  std::vector<std::pair<double, double>> points;
  // Set when the outline has a Bezier segment, which is how a round marker is told from one with
  // corners.
  bool curved = false;
  // Pairs compare by x first, so the smallest pair holds the smallest x. The path must have at
  // least one point.
  double Left() const { return std::min_element(points.begin(), points.end())->first; }
};

// Returns the value of one property, or an empty string if it is missing. For
// "fill:none;stroke:rgb(60%,60%,60%)" and "stroke" that is "rgb(60%,60%,60%)". The name is
// searched with its colon, so "stroke" does not match "stroke-width", and it must stand at the
// start or after a semicolon or space.
std::string StyleValue(const std::string& style, const std::string& name) {
  const std::size_t at = style.find(name + ":");
  if (at == std::string::npos || (at > 0 && style[at - 1] != ';' && style[at - 1] != ' ')) return "";
  const std::size_t start = at + name.size() + 1;
  // When no semicolon follows, find returns npos and the count becomes very large; substr then
  // stops at the end of the text.
  return style.substr(start, style.find(';', start) - start);
}

// The paths that carry a colour, in the order drawn (glyphs and clips carry none).
std::vector<SvgPath> ColouredPaths(const std::string& svg) {
  std::vector<SvgPath> paths;
  for (std::size_t at = 0; (at = svg.find("<path style=\"", at)) != std::string::npos; ++at) {
    // The 13 is the length of the text searched for, up to and including the opening quote.
    const std::size_t styleStart = at + 13, styleEnd = svg.find('"', styleStart);
    const std::string style = svg.substr(styleStart, styleEnd - styleStart);
    const std::size_t dStart = svg.find("d=\"", styleEnd) + 3, dEnd = svg.find('"', dStart);
    SvgPath path{
        StyleValue(style, "fill"), StyleValue(style, "stroke"), StyleValue(style, "stroke-dasharray"), {}, false};
    if ((path.fill.empty() || path.fill == "none") && (path.stroke.empty() || path.stroke == "none")) continue;
    std::istringstream d(svg.substr(dStart, dEnd - dStart));
    std::vector<double> numbers;
    for (std::string word; d >> word;) {
      if (word == "C") path.curved = true;
      // The path data is a list of words such as "M 10 20 L 30 40": letters are commands and are
      // skipped, and the numbers are joined in pairs below. The control points of a curve count
      // among the points too.
      if (std::isalpha(static_cast<unsigned char>(word[0]))) continue;
      numbers.push_back(Number(word));
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) path.points.emplace_back(numbers[i], numbers[i + 1]);
    paths.push_back(std::move(path));
  }
  return paths;
}

// "circle", "triangle", "square" or "diamond", from a marker's outline.
std::string Shape(const SvgPath& marker) {
  if (marker.curved) return "circle";
  if (marker.points.size() <= 4) return "triangle";  // three corners and the closing move
  // A square's outline starts along a horizontal edge, so its first two points share a y. A
  // diamond's starts at a corner and moves off at a slant. This depends on the order in which the
  // plot draws the corners.
  return marker.points[0].second == marker.points[1].second ? "square" : "diamond";
}

// Compares the boxes around the two paths, not the outlines themselves. Boxes that only touch
// count as overlapping, which makes the tests for a free legend the stricter ones.
bool Overlap(const SvgPath& a, const SvgPath& b) {
  const auto box = [](const SvgPath& p) {
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const auto& [x, y] : p.points)
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    return std::array<double, 4>{left, right, top, bottom};
  };
  const auto p = box(a), q = box(b);
  return p[0] <= q[1] && q[0] <= p[1] && p[2] <= q[3] && q[2] <= p[3];
}

// A ber-plot figure read back: the legend's box, each entry's look, and the data's markers.
struct PlotLooks {
  std::optional<SvgPath> legend;
  std::vector<std::string> entries;  // "stroke dashes fill shape"
  std::vector<SvgPath> markers;
};

// A file that cannot be opened gives an empty string, so a missing figure later shows as a missing
// legend.
std::string FileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Depends on the drawing order: the data's markers come first, then the legend's box, then for
// each entry its line and its marker. Paths are sorted by whether the box has been seen yet, so
// drawing the legend earlier would turn data markers into something else.
PlotLooks ReadPlotLooks(const std::string& svg) {
  PlotLooks looks;
  const std::vector<SvgPath> paths = ColouredPaths(svg);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const SvgPath& path = paths[i];
    // The legend's box is recognised by its white fill and grey border alone. A change of those
    // colours in the plot must be made here too, or no legend is found.
    if (path.fill == "rgb(100%,100%,100%)" && path.stroke == "rgb(60%,60%,60%)") {
      looks.legend = path;
    } else if (!looks.legend && path.stroke == "none" && !path.fill.empty()) {
      looks.markers.push_back(path);
    } else if (looks.legend && path.fill == "none" && i + 1 < paths.size()) {
      // Steps over the marker that follows the line, so that the pair makes one entry.
      const SvgPath& marker = paths[++i];
      looks.entries.push_back(path.stroke + " " + path.dashes + " " + marker.fill + " " + Shape(marker));
    }
  }
  return looks;
}

}  // namespace

// Three tables of twenty curves: each curve a look of its own (colours apart
// for sixteen), and the legend on no data point.
TEST_F(DensityFiles, BerPlotGivesEveryCurveItsOwnLookAndTheLegendCoversNoPoint) {
  TBerPlotRequest request;
  // The ranges give two, five and three densities; with two targets each that is the twenty
  // curves.
  for (const char* channel : {"lorentz:2:3:1", "tanh:1:3:0.5", "lorentz:1.5:2.5:0.5"}) {
    const std::string file = (folder_ / (std::string(channel) + ".csv")).string();
    std::ofstream(file) << SweepCsvOf(SmallSweep(channel, 2));
    request.files.push_back(file);
  }
  request.plotFile = (folder_ / "three.svg").string();
  std::ostringstream out, err;
  ASSERT_EQ(RunBerPlot(request, out, err), 0) << err.str();
  const PlotLooks looks = ReadPlotLooks(FileText(request.plotFile));
  ASSERT_TRUE(looks.legend.has_value());
  ASSERT_EQ(looks.entries.size(), 20u);
  // A set keeps equal strings once, so twenty entries remain only if no two agree in colour,
  // dashes, fill and shape together.
  EXPECT_EQ(std::set<std::string>(looks.entries.begin(), looks.entries.end()).size(), 20u) << "no two look alike";
  std::set<std::string> colours;
  // The stroke colour is the part of an entry before its first space.
  for (std::size_t i = 0; i < 16; ++i) colours.insert(looks.entries[i].substr(0, looks.entries[i].find(' ')));
  EXPECT_EQ(colours.size(), 16u) << "a colour each for sixteen curves";
  EXPECT_EQ(looks.markers.size(), 40u) << "two SNRs a curve";
  for (const SvgPath& marker : looks.markers) EXPECT_FALSE(Overlap(marker, *looks.legend));
}

// Data in every corner puts the legend beside the plot, still on no point.
TEST_F(DensityFiles, BerPlotsLegendStandsBesideThePlotWhenEveryCornerHasData) {
  // Fills in only the columns that place a point and its interval; the others are blank or zero.
  // The rows are written by hand because a simulation would not put a high rate at a high SNR.
  const auto row = [](const char* target, const char* snr, const char* ber, const char* low, const char* high) {
    return "lorentz,2," + std::string(target) + ",15,0," + snr + ",,0,0,1000,0," + ber + "," + low + "," + high +
           ",0,0,0,0,0,0\n";
  };
  // One curve falls from 0.5 to 2e-6 while the other rises between the same values, so a point
  // lies in each of the four corners.
  std::ofstream(folder_ / "corners.csv") << kDensityBerCsvHeader << "\n"
                                         << row("pr4", "0", "0.5", "0.4", "0.6")
                                         << row("pr4", "10", "2e-6", "1e-6", "3e-6")
                                         << row("epr4", "0", "2e-6", "1e-6", "3e-6")
                                         << row("epr4", "10", "0.5", "0.4", "0.6");
  TBerPlotRequest request{{(folder_ / "corners.csv").string()}, (folder_ / "corners.svg").string(), {}, false};
  std::ostringstream out, err;
  ASSERT_EQ(RunBerPlot(request, out, err), 0) << err.str();
  const PlotLooks looks = ReadPlotLooks(FileText(request.plotFile));
  ASSERT_TRUE(looks.legend.has_value());
  ASSERT_EQ(looks.markers.size(), 4u);
  double rightmost = 0;
  for (const SvgPath& marker : looks.markers) {
    EXPECT_FALSE(Overlap(marker, *looks.legend));
    // The first point of a marker's outline stands for its position, which is close enough to find
    // the rightmost one.
    rightmost = std::max(rightmost, marker.points.front().first);
  }
  EXPECT_GT(looks.legend->Left(), rightmost);
}

// --find tables of several BERs on one figure: each curve names its BER and the
// title all of them; tables of one BER (written any way) keep their figure.
TEST(BerPlotFindFigure, NamesEachCurvesBerWhenTheyDiffer) {
  // Builds a --find table whose rows differ in nothing but the wanted rate, so only that can
  // separate them into curves.
  const auto findTable = [](std::vector<std::string> bers) {
    std::string text = std::string(kDensityFindCsvHeader) + "\n";
    for (std::size_t i = 0; i < bers.size(); ++i) text += "lorentz,2,epr4,15,0," + bers[i] + ",20,19.0,19.8,20.2,9,\n";
    return text;
  };
  struct Case {
    std::vector<std::vector<std::string>> tables;  // the BERs of each table's rows
    std::vector<std::string> labels;
    std::string title, yLabel;
  };
  // The second case writes one rate in two ways, 0.001 and 1e-3, and must give the same labels as
  // the first: rates are compared as numbers. The last case has two rates within one table, so two
  // curves carry the prefix "a" and only the rate tells them apart.
  const Case cases[] = {
      {{{"0.001"}, {"0.001"}},
       {"a: lorentz epr4 15 taps", "b: lorentz epr4 15 taps"},
       "SNR for BER 0.001",
       "SNR_p for BER 0.001 (dB)"},
      {{{"0.001"}, {"1e-3"}},
       {"a: lorentz epr4 15 taps", "b: lorentz epr4 15 taps"},
       "SNR for BER 0.001",
       "SNR_p for BER 0.001 (dB)"},
      {{{"0.001"}, {"0.0001"}},
       {"a: lorentz epr4 15 taps at BER 0.001", "b: lorentz epr4 15 taps at BER 0.0001"},
       "SNR for BER 0.001 and 0.0001",
       "SNR_p for each curve's BER (dB)"},
      {{{"0.01", "0.001"}, {"0.0001"}},
       {"a: lorentz epr4 15 taps at BER 0.01", "a: lorentz epr4 15 taps at BER 0.001",
        "b: lorentz epr4 15 taps at BER 0.0001"},
       "SNR for BER 0.01, 0.001 and 0.0001",
       "SNR_p for each curve's BER (dB)"},
  };
  for (const Case& c : cases) {
    std::vector<TPlottedTable> tables;
    for (std::size_t i = 0; i < c.tables.size(); ++i)
      tables.push_back(ReadPlottedTable(findTable(c.tables[i]), std::string(1, static_cast<char>('a' + i))));
    const TFindFigure figure = FindFigure(tables);
    std::vector<std::string> labels;
    for (const TPlotCurve& curve : figure.curves) labels.push_back(curve.label);
    EXPECT_EQ(labels, c.labels) << c.title;
    EXPECT_EQ(figure.title, c.title);
    EXPECT_EQ(figure.yLabel, c.yLabel) << c.title;
  }
}

// Text cairo refuses is found before drawing; text it draws passes.
TEST(BerPlotLabels, TextAFigureCannotDrawIsRefusedWithItsArgument) {
  // An empty second member means the text can be drawn. U+FFFD is an ordinary character and
  // passes. The bytes ed a0 80 would encode half of a surrogate pair, which UTF-8 forbids. The
  // noncharacters are well-formed UTF-8 and are refused all the same, with a reason of their own.
  const std::pair<std::string, std::string> texts[] = {
      {"Ds 2.5 \xc3\xbc \xe2\x82\xac", ""},   {"\xef\xbf\xbd replacement", ""}, {"l\xfe", "is not valid UTF-8"},
      {"\xed\xa0\x80", "is not valid UTF-8"}, {"\xef\xb7\x90", "noncharacter"},  // U+FDD0
      {"\xef\xbf\xbf", "noncharacter"},                                          // U+FFFF
      {"\xf0\x9f\xbf\xbe", "noncharacter"},                                      // U+1FFFE
      {"\xf4\x8f\xbf\xbf", "noncharacter"},                                      // U+10FFFF
  };
  for (const auto& [text, why] : texts) {
    const std::string found = WhyFigureCannotDraw(text);
    // Needed beside the next check: an empty reason is found in any string, so the search alone
    // would pass for a drawable text that was refused.
    EXPECT_EQ(found.empty(), why.empty()) << EscapedForMessage(text) << ": " << found;
    EXPECT_NE(found.find(why), std::string::npos) << EscapedForMessage(text) << ": " << found;
  }
  TBerPlotRequest request;
  // Labels go to the files in order and a file without one is labelled by its own name. With one
  // label the second file's name is used and has a bad byte. With two, the third file's name is
  // used, and there the bad byte is in the folder only.
  request.files = {"a.csv", "dir/b\xff.csv", "c\xff/c.csv"};
  request.labels = {"first"};
  EXPECT_EQ(CheckBerPlotRequest(request),
            "'dir/b\\xff.csv' is not valid UTF-8, and a file's name labels its curves: give it a --label");
  request.labels.push_back("second");
  EXPECT_EQ(CheckBerPlotRequest(request), "") << "a folder's name labels nothing";
  // Now the label itself cannot be drawn (U+FFFE), so the message must point at --label and not at
  // a file.
  request.labels.push_back("\xef\xbf\xbe");
  EXPECT_NE(CheckBerPlotRequest(request).find("--label '"), std::string::npos);
}

// Draws the equaliser's figure without and with a predictor, then checks that a design which fails
// leaves one error line and no file.
TEST_F(DensityFiles, EqualizerPlotAndAnIllConditionedDesign) {
  TEqualizerRequest request = EqualizerRequest({"--channel", "lorentz:2.5", "--target", "epr4", "--snr", "22"});
  request.plotFile = (folder_ / "equalizer.png").string();
  std::ostringstream out, err;
  ASSERT_EQ(RunEqualizer(request, out, err), 0) << err.str();
  int width = 0, height = 0;
  EXPECT_GT(InkedShare(folder_ / "equalizer.png", width, height), 0.02);
  EXPECT_EQ(width, 1520);
  // At 680 pixels a panel, three make 2040; the fourth brings the figure below to 2720.
  EXPECT_EQ(height, 2040) << "three panels";

  // A predictor adds a fourth panel: the disturbance's spectrum before and after whitening.
  request.predictorOrder = 3;
  request.plotFile = (folder_ / "predictor.png").string();
  std::ostringstream predictorOut;
  ASSERT_EQ(RunEqualizer(request, predictorOut, err), 0) << err.str();
  EXPECT_GT(InkedShare(folder_ / "predictor.png", width, height), 0.02);
  EXPECT_EQ(width, 1520);
  EXPECT_EQ(height, 2720) << "four panels";

  // Near zero forcing with 63 taps at a high density: the design's matrix is too close to singular.
  TEqualizerRequest singular =
      EqualizerRequest({"--channel", "erf:6", "--target", "pr4", "--taps", "63", "--design-snr", "300"});
  // A figure is asked for here so that its absence at the end means something.
  singular.plotFile = (folder_ / "singular.png").string();
  std::ostringstream singularOut, singularErr;
  // The line parses, since the options are valid one by one; the failure comes while the design is
  // computed, hence status 1 and not 2.
  EXPECT_EQ(RunEqualizer(singular, singularOut, singularErr), 1);
  EXPECT_TRUE(singularOut.str().empty());
  const std::string line = singularErr.str();
  EXPECT_TRUE(line.starts_with("e2pr4sim: ")) << line;
  EXPECT_NE(line.find("ill-conditioned"), std::string::npos) << line;
  // The first newline is also the last character, so the message is a single finished line.
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
  EXPECT_EQ(line.find("nan"), std::string::npos) << line;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "singular.png")) << "no figure of a failed design";
}

}  // namespace
