/*
 * Writes the rows of an ideal-channel sweep as CSV lines, reads such lines back and gathers rows
 * into plot curves. A row stores only its target's name, its SNR and its counts; sigma, the rates,
 * the interval and the bound are worked out from these each time a line is written. Reading a line
 * back therefore needs just the stored values, and the target's name is looked up again wherever
 * its polynomial, distance or title is needed.
 */
#include "app/commands/sweeps/IdealTargetBerTable.h"

#include <cmath>

#include "app/commands/sweeps/BerTable.h"
#include "app/commands/sweeps/SweepCsvFields.h"
#include "app/text/NumberText.h"
#include "channel/noise/Noise.h"
#include "channel/targets/GaussianTail.h"
#include "channel/targets/TargetTable.h"

namespace {

constexpr std::string_view kHeader =
    "target,snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,user_bit_errors,user_ber,bound";
// The number of names in kHeader and of fields the writer joins. The parser refuses a line with
// another count and picks fields by fixed index, so a new column means changing the header, this
// number, the writer and the indexes together.
constexpr std::size_t kColumns = 12;

// The row's target; a table names only fixed ones.
const TTargetRow& RowTarget(const TSweepRow& row) { return *TargetRowNamed(row.idealTarget); }

}  // namespace

const std::string_view kIdealTargetBerCsvHeader = kHeader;
const TSweepColumns<TSweepRow> kIdealTargetSweepColumns{kHeader, &IdealTargetBerCsvRow, &ParseIdealTargetBerCsvRow};

// The row must name a target that has a least distance, as both are dereferenced unchecked. The
// SNR goes from thousandths to dB (12500 is 12.5 dB). With a squared distance of 4 and a sigma of
// 0.5, the tail is taken at 2 / (2 * 0.5) = 2.
TIdealTargetColumns DeriveIdealTargetColumns(const TSweepRow& row) {
  const TTargetRow& target = RowTarget(row);
  const double sigma = SigmaForSnrDb(static_cast<double>(row.snrMilliDb) / 1000.0,
                                     TPartialResponseTarget{std::string(target.name), target.g}.SignalPower());
  const TTargetMinimumDistance& least = *target.leastDistance;
  return {sigma, least.bitErrors * GaussianTail(std::sqrt(least.distanceSquared) / (2 * sigma))};
}

std::string IdealTargetBerCsvRow(const TSweepRow& row) {
  const TIdealTargetColumns columns = DeriveIdealTargetColumns(row);
  const TBerInterval interval = RowInterval(row);
  const TPointCounts& c = row.counts;
  return row.idealTarget + "," + MilliDbText(row.snrMilliDb) + "," + ShortestDecimal(columns.sigma) + "," +
         std::to_string(c.bits) + "," + std::to_string(c.bitErrors) + "," + ShortestDecimal(RowBer(row)) + "," +
         ShortestDecimal(interval.low) + "," + ShortestDecimal(interval.high) + "," + std::to_string(c.errorEvents) +
         "," + std::to_string(UserBitErrors(row)) + "," + ShortestDecimal(BitRate(row, UserBitErrors(row))) + "," +
         ShortestDecimal(columns.bound) + "\n";
}

// Fields 2, 5, 6, 7, 10 and 11 are skipped without a check, since the writer derives them again
// from the others.
TSweepRow ParseIdealTargetBerCsvRow(std::string_view line, std::size_t lineNumber) {
  const std::vector<std::string_view> f = ReadRowFields(line, lineNumber, kColumns);
  const TTargetRow* target = TargetRowNamed(f[0]);
  // The name must match the target's own spelling exactly, and a generalised target is refused
  // because its row could not be looked up as a fixed one later.
  if (!target || target->Generalised() || target->name != f[0]) FailOnRowField(lineNumber, f[0], "a fixed target");
  TSweepRow row;
  row.idealTarget = std::string(target->name);
  row.snrMilliDb = ReadRowMilli(f[1], lineNumber, "an SNR in dB");
  row.counts.bits = ReadRowNumber<std::uint64_t>(f[3], lineNumber, "a count");
  row.counts.bitErrors = ReadRowNumber<std::uint64_t>(f[4], lineNumber, "a count");
  row.counts.errorEvents = ReadRowNumber<std::uint64_t>(f[8], lineNumber, "a count");
  row.counts.userBitErrors = {ReadRowNumber<std::uint64_t>(f[9], lineNumber, "a count")};
  return row;
}

// Targets are joined in the order given, so the same targets in another order make another
// identity.
std::string IdealTargetSweepIdentity(const BerRequest& ber, const TDensityBerRequest& density) {
  std::string targets;
  for (const TTargetChoice& target : density.targets) targets += (targets.empty() ? "" : ",") + target.name;
  return "channel=ideal targets=" + targets + " precoder=" + std::to_string(density.precoder) + " " +
         SweepIdentity(ber);
}

std::vector<TPlotCurve> IdealTargetCurves(const std::vector<TSweepRow>& rows) {
  std::vector<TPlotCurve> curves;
  for (const TSweepRow& row : rows) {
    const std::string label(RowTarget(row).title);
    // Only the last curve is compared, so a target's rows must stand together: titles A, A, B give
    // two curves, but A, B, A give three.
    if (curves.empty() || curves.back().label != label) curves.push_back({label, {}, {}, {}, {}});
    const TBerInterval interval = RowInterval(row);
    TPlotCurve& curve = curves.back();
    curve.x.push_back(static_cast<double>(row.snrMilliDb) / 1000.0);
    curve.y.push_back(RowBer(row));
    curve.low.push_back(interval.low);
    curve.high.push_back(interval.high);
  }
  return curves;
}
