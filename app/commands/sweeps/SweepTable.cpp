/*
 * Builds the text of a sweep's table from its requests and its finished rows. SweepTableFormat
 * gathers what is known before a row is measured: the meta lines, the header and the number of
 * rows to expect. SweepTableText then joins these with the rows' lines, and by comparing their
 * number with the expected one it tells a finished table from one cut short.
 */
#include "app/commands/sweeps/SweepTable.h"

#include "app/ProgramVersion.h"
#include "app/commands/sweeps/BerTable.h"
#include "app/commands/sweeps/DensityBerTable.h"
#include "app/commands/sweeps/IdealTargetBerTable.h"

namespace {

// A row a point of the sweep, or with --find a row a density and target.
std::size_t TableRows(const BerRequest& ber, const TDensityBerRequest& density) {
  // With 3 densities, 2 targets, 1 detector per target and 5 SNRs, a recording sweep has 3 * 2 * 1
  // * 5 = 30 rows; with --find the SNRs do not multiply, which leaves 6.
  const std::size_t snrs = SnrPointsMilliDb(ber.snr).size();
  if (!density.channel) return density.idealTargetsGiven ? density.targets.size() * snrs : snrs;
  return DensityPointsMilli(*density.channel).size() * density.targets.size() * DetectorsPerTarget(density) *
         (density.findBer ? 1 : snrs);
}

}  // namespace

std::string SweepIdentityOf(const BerRequest& ber, const TDensityBerRequest& density) {
  if (density.channel) return DensitySweepIdentity(ber, density);
  return density.idealTargetsGiven ? IdealTargetSweepIdentity(ber, density) : SweepIdentity(ber);
}

TSweepTableFormat SweepTableFormat(const BerRequest& ber, const TDensityBerRequest& density) {
  const std::string_view header =
      density.channel ? density.findBer ? DensityFindColumns(density).header : RecordingSweepColumns(density).header
      : density.idealTargetsGiven ? kIdealTargetBerCsvHeader
                                  : kBerCsvHeader;
  // A shard's table asks for its meta lines even when complete, because ParseSweepShard reads the
  // shard and the sweep from them.
  return {SweepMetaLines(ber.shard, SweepIdentityOf(ber, density)), header, TableRows(ber, density),
          ber.meta || ber.shard.has_value()};
}

std::string ShardPreamble(const BerRequest& ber, const TDensityBerRequest& density) {
  return ber.shard ? SweepMetaLines(ber.shard, SweepIdentityOf(ber, density)) : std::string();
}

std::string SweepMetaLines(const std::optional<ShardChoice>& shard, const std::string& identity) {
  const std::string first =
      shard ? std::string(kShardTag) + std::to_string(shard->index) + "/" + std::to_string(shard->count)
            : std::string(kWholeSweepTag);
  // The version goes at the end of the first line, where WithoutVersion can cut it off and leave
  // the tag and the shard whole.
  return first + std::string(kVersionTag) + E2PR4SIM_VERSION + "\n" + std::string(kSweepTag) + identity + "\n";
}

std::string CutShortLine(std::size_t finished, std::size_t points) {
  return std::string(kCutShortTag) + std::to_string(finished) + " of " + std::to_string(points) + " points\n";
}

std::string SweepTableText(const TSweepTableFormat& format, const std::vector<std::string>& lines) {
  // Missing rows bring in the meta lines even if nobody asked for them, so that an unfinished
  // table still names its sweep. With 3 lines of 8 points the text ends in "# cut short after 3 of
  // 8 points".
  const bool cutShort = lines.size() < format.points;
  std::string text = format.meta || cutShort ? format.metaLines : std::string();
  text += format.header;
  text += '\n';
  // Each line brings its own line end, so none is added here.
  for (const std::string& line : lines) text += line;
  if (cutShort) text += CutShortLine(lines.size(), format.points);
  return text;
}
