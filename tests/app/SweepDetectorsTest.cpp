// A `ber --detector` point's detector columns against the predictor's own
// report, read back exactly, and a detector sweep split into shards and merged.

#include <gtest/gtest.h>

#include <cmath>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/sweeps/BerMergeCommand.h"
#include "app/commands/sweeps/DensityBerTable.h"
#include "app/commands/sweeps/SweepPoints.h"
#include "channel/prediction/PredictorReport.h"

namespace {

// The two requests parsed from one command line; the sweep functions need both, so they travel
// together.
struct TSweep {
  BerRequest ber;
  TDensityBerRequest density;
};

// Parses the fixed options followed by those in `more`, as the program itself would. Two targets
// with four detectors make eight curves for every SNR asked for.
TSweep DetectorSweep(std::vector<const char*> more) {
  std::vector<const char*> args{"ber",
                                "--channel",
                                "lorentz:2.5",
                                "--target",
                                "epr4,gpr:4",
                                "--detector",
                                "viterbi,npml:2,npml:3:survivor,bcjr:1",
                                "--frame",
                                "1000",
                                "--threads",
                                "1"};
  args.insert(args.end(), more.begin(), more.end());
  const TCommandLine line = ParseCommandLine(args);
  // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot stand in
  // a function that returns one.
  EXPECT_EQ(line.Action, TCommandLine::TAction::Ber) << line.Error;
  return {line.Ber, line.DensityBer};
}

}  // namespace

// Each detector's figures are its predictor's, or the plain detector's on g with R_e, at the point's own design.
TEST(SweepDetectorColumns, AreThePredictorsReportAtThePointsDesign) {
  const TSweep sweep = DetectorSweep({"--snr", "18", "--bits", "4000"});
  const std::vector<TSweepPoint> points = SweepPointsOf(sweep.ber, sweep.density);
  // One density, two targets, four detectors and one SNR: 1 x 2 x 4 x 1 = 8.
  ASSERT_EQ(points.size(), 8u);
  for (const TSweepPoint& point : points) {
    const TSweepRow row = RunSweepPoint(sweep.ber, sweep.density, point);
    // The settings and the design are derived again from the point, apart from the run above, so
    // the row is checked against figures it did not supply.
    const TPointSettings settings = PointSettings(sweep.ber, sweep.density, point);
    const TEqualizerDesign design = DesignPointEqualizer(settings);
    // Order 0 stands for no prediction, which lets the plain Viterbi detector be checked against
    // the same kind of report as the others.
    const int order = point.detector->row == "viterbi" ? 0 : point.detector->predictorOrder;
    const TPredictorReport report = ReportPredictor(*settings.recording, design, order);
    const TDetectorColumns& d = row.detector;
    const std::string where = PlaceName(*row.recording);
    EXPECT_EQ(d.predictorOrder, order) << where;
    // Without a predictor the error left is the equalizer design's own mse. Equality is exact
    // here, while the report's second figure for it, below, gets a relative tolerance of 1e-12.
    EXPECT_EQ(d.sigmaW2, order == 0 ? design.mse : report.predictor.errorVariance) << where;
    EXPECT_NEAR(d.sigmaW2, report.whitened.front(), 1e-12 * d.sigmaW2) << where;
    // The gain is the disturbance's power over what prediction leaves, in dB: a ratio of 2 would
    // be about 3.01 dB.
    EXPECT_NEAR(d.predictionGainDb, 10 * std::log10(report.disturbance.front() / d.sigmaW2), 1e-9) << where;
    EXPECT_NEAR(d.d2min, report.predictive.distanceSquared, 1e-12) << where;
    EXPECT_NEAR(d.snrEventDb, 10 * std::log10(report.predictive.eventFigure / 4), 1e-9) << where;
    if (order == 0) {
      // With nothing predicted the ratio must be exactly 1, hence 0 dB without a tolerance, and
      // the predictive and plain figures must agree.
      EXPECT_EQ(d.predictionGainDb, 0) << where;
      EXPECT_NEAR(d.d2min, report.plain.distanceSquared, 1e-12) << where;
      EXPECT_NEAR(d.snrEventDb, report.plain.eventSnrDb, 1e-9) << where;
    } else {
      EXPECT_GT(d.predictionGainDb, 0) << where;
    }
    EXPECT_EQ(d.soft, point.detector->row == "bcjr") << where;
    if (d.soft) {
      // Checked for soft detectors alone: the sum of |LLR| over the point's bits, divided by their
      // number.
      EXPECT_EQ(d.meanAbsLlr, row.counts.absLlrSum / static_cast<double>(row.counts.bits)) << where;
    }

    const std::string line = SweepCsv(kDetectorSweepColumns, {row});
    // Drops the header line; the substr in the next line also drops the newline that ends the row,
    // so the reader gets the bare row.
    const std::string body = line.substr(line.find('\n') + 1);
    const TSweepRow read = kDetectorSweepColumns.read(body.substr(0, body.size() - 1), 2);
    // Comparing the text printed again catches any column that loses digits or is left out on
    // reading.
    EXPECT_EQ(SweepCsv(kDetectorSweepColumns, {read}), line) << "read back as printed";
  }
}

// Shards' counts add to the whole run's; a soft detector's mean |LLR| is their
// sum over all bits (its last digit may differ with the order the sums were taken in).
TEST(SweepDetectorColumns, ShardsMergedGiveTheWholeRunsCounts) {
  TSweep whole = DetectorSweep({"--snr", "14:16:2", "--bits", "9000"});
  const std::vector<TSweepRow> rows = RunSweep(whole.ber, whole.density);
  std::vector<std::string> files;
  std::vector<TSweepShard> shards;
  // The shards are made out of order, yet the merged rows are compared by position with the whole
  // run's, so the merge has to restore the table's order.
  for (const std::uint64_t index : {1, 0, 2}) {
    TSweep shard = whole;
    shard.ber.shard = ShardChoice{index, 3};
    // Each shard passes through its text form, preamble and then table, so printing and parsing
    // are tested along with the merge.
    const std::string text =
        ShardPreamble(shard.ber, shard.density) + SweepCsv(kDetectorSweepColumns, RunSweep(shard.ber, shard.density));
    shards.push_back(ParseSweepShard(kDetectorSweepColumns, text));
    // Pushed in the same turn as its shard, so files[i] names shards[i].
    files.push_back("shard-" + std::to_string(index));
  }
  const std::vector<TSweepRow> merged = MergeSweepShards(files, shards);
  // Fatal, because the loop below indexes both lists by the same i.
  ASSERT_EQ(merged.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string where = PlaceName(*rows[i].recording) + " " + std::to_string(rows[i].snrMilliDb);
    EXPECT_EQ(merged[i].recording, rows[i].recording) << where;
    EXPECT_EQ(merged[i].counts.bitErrors, rows[i].counts.bitErrors) << where;
    EXPECT_EQ(merged[i].counts.errorEvents, rows[i].counts.errorEvents) << where;
    EXPECT_EQ(merged[i].counts.llrSignErrors, rows[i].counts.llrSignErrors) << where;
    // The tolerance is relative, so a row whose mean is 0 has to match exactly.
    EXPECT_NEAR(merged[i].detector.meanAbsLlr, rows[i].detector.meanAbsLlr, 1e-12 * rows[i].detector.meanAbsLlr)
        << where;
    // This figure comes from the design and its predictor, not from counted bits, so splitting the
    // run must not change it at all.
    EXPECT_EQ(merged[i].detector.sigmaW2, rows[i].detector.sigmaW2) << where;
  }
}
