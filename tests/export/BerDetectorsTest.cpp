// e2pr4sim ber --detector as a user starts it: the points crossed density,
// target, detector, SNR; the detector columns; a predictor of order 0 is the
// plain Viterbi on the same channel realisation; a soft detector's LLRs agree
// with its decisions; a cut sweep resumed equals the whole run; refusals up front.

#include <gtest/gtest.h>

#include <map>

#include "tests/export/ProgramRun.h"
#include "tests/files/ScratchFolder.h"

namespace {

// Two densities (2 and 2.5), two targets, three detectors and two SNRs make 24 points; 14:15
// without a step is read as steps of 1 dB. The column test and the resume test both count rows
// from these lists, so a change of a list or its order moves the row and line numbers they expect.
const std::vector<std::string> kSweep{"ber",
                                      "--channel",
                                      "lorentz:2:2.5:0.5",
                                      "--target",
                                      "pr4,epr4",
                                      "--detector",
                                      "viterbi,npml:2,bcjr:1",
                                      "--snr",
                                      "14:15",
                                      "--bits",
                                      "20000",
                                      "--frame",
                                      "1000",
                                      "--threads",
                                      "2",
                                      "--meta"};

// The table's rows (after the two meta lines and the header), each by column name.
std::vector<std::map<std::string, std::string>> Rows(const std::string& table) {
  // The row counts checked below rely on Split giving no empty piece after the table's last
  // newline. A table of fewer than three lines throws at the header lookup instead of returning no
  // rows.
  const std::vector<std::string> lines = Split(table, '\n');
  const std::vector<std::string> names = Split(lines.at(2), ',');
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i], ',');
    // ASSERT_EQ cannot be used in a function that returns a value, so a row of the wrong width is
    // reported and the loop below stops at the shorter of the two. A column lost that way throws
    // later, at the caller's at().
    EXPECT_EQ(fields.size(), names.size()) << lines[i];
    std::map<std::string, std::string>& row = rows.emplace_back();
    for (std::size_t f = 0; f < names.size() && f < fields.size(); ++f) row[names[f]] = fields[f];
  }
  return rows;
}

// A failed run is reported with its error text, but its output is still returned, so callers guard
// their own indexing.
std::string TableOf(const std::vector<std::string>& args) {
  const ProgramOutcome run = RunProgram({.args = args, .collectOut = true});
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

}  // namespace

TEST(BerDetectors, CrossesDensityTargetDetectorAndSnrWithTheDetectorColumnsLast) {
  const std::string table = TableOf(kSweep);
  const std::vector<std::string> lines = Split(table, '\n');
  ASSERT_GE(lines.size(), 3u);
  // The step of 1 that the command line left out is written out here. The spaces at both ends pin
  // whole fields, so a longer detector list or another step would not match.
  EXPECT_NE(lines[1].find(" precoder=4 detectors=viterbi,npml:2,bcjr:1 snr=14:15:1 "), std::string::npos) << lines[1];
  EXPECT_TRUE(lines[2].ends_with(
      ",snr_det_eff_db,detector,predictor_order,sigma_w2,prediction_gain_db,d2min,snr_event_db,mean_abs_llr,"
      "llr_sign_errors"))
      << lines[2];
  const std::vector<std::map<std::string, std::string>> rows = Rows(table);
  // Fatal, because the nested loops below index exactly 24 rows without a bounds check.
  ASSERT_EQ(rows.size(), 2u * 2 * 3 * 2);
  std::size_t i = 0;
  // The nesting is the expected row order: SNR changes fastest, then detector, target and density.
  // Index 2 is pr4 with npml:2 at 14 dB, and index 12 is the first row of density 2.5.
  for (const char* density : {"2", "2.5"})
    for (const char* target : {"pr4", "epr4"})
      for (const char* detector : {"viterbi", "npml:2", "bcjr:1"})
        for (const char* snr : {"14", "15"}) {
          const std::map<std::string, std::string>& row = rows[i++];
          EXPECT_EQ(row.at("density") + " " + row.at("target") + " " + row.at("detector") + " " + row.at("snr_db"),
                    std::string(density) + " " + target + " " + detector + " " + snr);
          const bool soft = std::string(detector) == "bcjr:1";
          EXPECT_EQ(row.at("mean_abs_llr").empty(), !soft) << "LLR columns only for the soft detector";
          EXPECT_EQ(row.at("llr_sign_errors").empty(), !soft);
          // The order is the number after the detector's name: 2 for npml:2 and 1 for bcjr:1,
          // while plain viterbi reports 0 rather than an empty field.
          EXPECT_EQ(row.at("predictor_order"), std::string(detector) == "viterbi" ? "0" : soft ? "1" : "2");
        }
}

// Without --detector the table is the one it always was: no detector columns, no detectors= in the sweep line.
TEST(BerDetectors, WithoutTheOptionTheTableKeepsItsColumns) {
  const std::string table = TableOf({"ber", "--channel", "lorentz:2", "--target", "epr4", "--snr", "14", "--bits",
                                     "2000", "--frame", "1000", "--meta"});
  // The search covers the meta lines as well as the header, so one check rules out both the
  // detectors= entry and the detector column.
  EXPECT_EQ(table.find("detector"), std::string::npos) << table;
  EXPECT_TRUE(Split(table, '\n').at(2).ends_with(",mse_loss_db,snr_det_eff_db"));
}

// Every point draws the same channel whatever its detector: a predictor of order 0 is the plain detector.
TEST(BerDetectors, OrderZeroCountsWhatThePlainViterbiCounts) {
  const std::string table =
      TableOf({"ber", "--channel", "lorentz:2.5", "--target", "epr4,gpr:4", "--detector", "viterbi,npml:0,npml:2",
               "--snr", "13:15", "--bits", "30000", "--frame", "1000", "--meta"});
  const std::vector<std::map<std::string, std::string>> rows = Rows(table);
  ASSERT_EQ(rows.size(), 2u * 3 * 3);
  for (std::size_t target = 0; target < 2; ++target)
    for (std::size_t snr = 0; snr < 3; ++snr) {
      // Each target has 9 rows, 3 SNRs for each of 3 detectors, so the same SNR under the next
      // detector is 3 rows further on. For target 1 and snr 2 the rows are 11, 14 and 17.
      const auto& plain = rows[target * 9 + snr];
      const auto& zero = rows[target * 9 + 3 + snr];
      const auto& predicted = rows[target * 9 + 6 + snr];
      ASSERT_EQ(plain.at("detector"), "viterbi");
      // Order 0 is listed by the bare name, not as npml:0. For the same reason the refusal test
      // below expects "npml,npml:0" to count as a detector listed twice.
      ASSERT_EQ(zero.at("detector"), "npml");
      // The fields are compared as text, so sigma_w2 and d2min must agree in each printed digit
      // and not just within a tolerance.
      for (const char* column : {"bits", "bit_errors", "error_events", "user_bit_errors", "sigma_w2", "d2min"})
        EXPECT_EQ(zero.at(column), plain.at(column))
            << column << " at " << plain.at("target") << ", " << plain.at("snr_db");
      EXPECT_EQ(zero.at("prediction_gain_db"), "0");
      // Guards the equalities above from holding merely because the order is ignored. It needs the
      // two counts to differ at each SNR, so a much shorter run could fail it by coincidence.
      EXPECT_NE(predicted.at("bit_errors"), plain.at("bit_errors")) << "the predictor changes the decisions";
    }
}

// A bit decided wrongly has an LLR of the wrong sign (or 0): sign errors are at least the bit errors.
TEST(BerDetectors, ASoftDetectorsLlrsAgreeWithItsDecisions) {
  for (const char* detector : {"bcjr", "bcjr:2", "bcjr:1:logmap"}) {
    const std::string table = TableOf({"ber", "--channel", "lorentz:2", "--target", "epr4", "--detector", detector,
                                       "--snr", "12:16:2", "--bits", "20000", "--frame", "1000", "--meta"});
    for (const auto& row : Rows(table)) {
      EXPECT_GE(std::stoull(row.at("llr_sign_errors")), std::stoull(row.at("bit_errors"))) << detector;
      EXPECT_GT(std::stod(row.at("mean_abs_llr")), 0) << detector;
      // With no bit errors the first comparison would hold trivially, so the bits and SNRs must
      // leave errors even at 16 dB.
      EXPECT_GT(std::stoull(row.at("bit_errors")), 0u) << detector << ": a point with errors to compare";
    }
  }
}

// A table cut after some points and resumed is byte for byte the whole run's, and a row
// naming another detector than its point's is refused by its line.
TEST(BerDetectors, ACutSweepResumedEqualsTheWholeRun) {
  ScratchFolder scratch;
  const std::string whole = (scratch / "whole.csv").string(), cut = (scratch / "cut.csv").string();
  ASSERT_EQ(RunProgram({.args = With(kSweep, {"--out", whole})}).status, 0);
  const std::vector<std::string> lines = Split(Contents(whole), '\n');
  // The 24 points follow two meta lines and a header, so the cut table keeps 10 lines and then the
  // cut note. Point 7 is epr4 with viterbi at 14 dB, so the resumed run starts between the two
  // SNRs of one detector.
  const std::size_t kept = 7, points = lines.size() - 3;
  std::string text;
  for (std::size_t i = 0; i < 3 + kept; ++i) text += lines[i] + "\n";
  Put(cut, text + "# cut short after " + std::to_string(kept) + " of " + std::to_string(points) + " points\n");
  // Only the file is passed, so the sweep's settings have to be read back from the table itself.
  const ProgramOutcome resumed = RunProgram({.args = {"ber", "--resume", cut}});
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  // The whole table has no cut note, so this also requires the resumed run to remove it.
  EXPECT_EQ(Contents(cut), Contents(whole));

  std::string edited = Contents(whole);
  edited.replace(edited.find(",npml:2,2,"), 10, ",npml:3,2,");
  Put(cut, edited);
  const ProgramOutcome refused = RunProgram({.args = {"ber", "--resume", cut}});
  // A bad table gives status 1, whereas the bad command lines in the next test give status 2.
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.err.ends_with("line 6: not the sweep's point 3\n")) << refused.err;
}

TEST(BerDetectors, RefusesInOneLineBeforeAnyPoint) {
  struct TCase {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<std::string> recording{"ber", "--channel", "lorentz:2", "--bits", "4096"};
  // Messages ending in a colon and a space are prefixes; the reason printed after them is left
  // open. In the pr4,e2pr4 case one target that cannot run bcjr:3 is enough to refuse the whole
  // sweep.
  const TCase cases[] = {
      {{"ber", "--detector", "npml:1"}, "--detector other than viterbi goes with a recording channel"},
      {{"ber", "--detector", "viterbi,bcjr"}, "--detector other than viterbi goes with a recording channel"},
      {With(recording, {"--detector", "foo"}), "--detector: no detector is named 'foo'"},
      {With(recording, {"--detector", "npml:9"}), "--detector: "},
      {With(recording, {"--detector", "npml:2,viterbi,npml:2"}),
       "--detector lists each detector once, not 'npml:2' twice"},
      {With(recording, {"--detector", "npml,npml:0"}), "--detector lists each detector once, not 'npml' twice"},
      {With(recording, {"--target", "e2pr4", "--detector", "npml:3:full"}),
       "--detector 'npml:3:full' cannot run on target 'e2pr4': "},
      {With(recording, {"--target", "pr4,e2pr4", "--detector", "viterbi,bcjr:3"}),
       "--detector 'bcjr:3' cannot run on target 'e2pr4': "},
      {With(recording, {"--target", "epr4", "--detector", "threshold"}),
       "--detector 'threshold' cannot run on target 'epr4': "},
  };
  for (const TCase& c : cases) {
    const ProgramOutcome run = RunProgram({.args = c.args});
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(run.err.starts_with("e2pr4sim: " + c.message)) << run.err;
    // A single newline means that neither a usage text nor a second message follows the refusal.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // Without a channel, naming viterbi is accepted, which shows that the first two cases are
  // refused for the detector they name and not for the option.
  const ProgramOutcome plain = RunProgram({.args = {"ber", "--detector", "viterbi", "--snr", "10", "--bits", "4096"}});
  EXPECT_EQ(plain.status, 0) << "the ideal channel's own detector: " << plain.err;
}

// --find searches each detector, and a shorter table beside its bound ber-plot draws a curve a detector.
TEST(BerDetectors, FindSearchesEachDetectorBesideTheChannelsBound) {
  ScratchFolder scratch;
  const std::string table = (scratch / "f.csv").string();
  const ProgramOutcome run =
      RunProgram({.args = {"ber", "--channel", "lorentz:2:2.5:0.5", "--target", "epr4", "--detector", "viterbi,npml:2",
                           "--find", "1e-2", "--max-bits", "1e6", "--meta", "--out", table}});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Split(Contents(table), '\n');
  EXPECT_EQ(lines.at(2),
            "channel,density,target,taps,jitter,ber,snr_db,snr_t_db,snr_low_db,snr_high_db,bits,detector,bound_d2min,"
            "bound_snr_db,bound_gap_db,reason");
  const std::vector<std::map<std::string, std::string>> rows = Rows(Contents(table));
  // A search gives one row for each density and detector instead of one for each SNR: 2 densities
  // by 2 detectors.
  ASSERT_EQ(rows.size(), 4u);
  const char* detectors[] = {"viterbi", "npml:2"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    EXPECT_EQ(row.at("detector"), detectors[i % 2]);
    EXPECT_EQ(row.at("reason"), "");
    // Detectors alternate within a density, so i - i % 2 is the viterbi row of the same density;
    // row 3 is compared with row 2.
    EXPECT_EQ(row.at("bound_d2min"), rows[i - i % 2].at("bound_d2min")) << "the channel's, whatever the detector";
    // The gap is recomputed from the printed SNRs, so the three columns need enough digits to
    // agree to 1e-12.
    EXPECT_NEAR(std::stod(row.at("bound_gap_db")), std::stod(row.at("snr_db")) - std::stod(row.at("bound_snr_db")),
                1e-12);
  }
  const std::string figure = (scratch / "f.svg").string();
  const ProgramOutcome plotted = RunProgram({.args = {"ber-plot", table, "--plot", figure}});
  EXPECT_EQ(plotted.status, 0) << plotted.err;
  const std::string svg = Contents(figure);
  EXPECT_GT(svg.size(), 0u);
  // No point is left to run here; the table must still be accepted in its shorter column layout.
  const ProgramOutcome resumed = RunProgram({.args = {"ber", "--resume", table}});
  EXPECT_EQ(resumed.status, 0) << "a whole find table reads back: " << resumed.err;
}
