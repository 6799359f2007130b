/*
 * Writes the rows of recording-channel sweeps and searches as CSV, reads them back, and builds the
 * identity line and format of their tables. A row holds its key, its counts and a few dB figures;
 * the remaining columns are derived when it is written and skipped when it is read. Shards go one
 * step further: their rows are checked against the points that their own sweep line generates. The
 * headers, the writers and the field numbers used by the parsers describe the same column order
 * and have to change together.
 */
#include "app/commands/DensityBerTable.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "app/commands/BerTable.h"
#include "app/commands/DensitySweep.h"
#include "app/text/CsvFields.h"
#include "app/text/NumberText.h"
#include "channel/BerStatistics.h"
#include "channel/Equalizer.h"
#include "channel/PeakSnr.h"
#include "channel/TargetDistance.h"
#include "messages/MessageText.h"

namespace {

// These equal the number of names in the two headers below. The parsers index fields without
// further checks, so ReadFields has to refuse other counts first.
constexpr std::size_t kColumns = 20, kFindColumns = 11;

// A row without bits gets a rate of 0 instead of the NaN that 0/0 would put in the table.
double Ratio(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

// Ends a field with its comma. The last column of a row is written without it and takes the line
// end instead.
std::string Field(const std::string& text) { return text + ","; }

std::string OptionalDb(bool present, double value) { return present ? ShortestDecimal(value) : std::string(); }

std::string KeyFields(TTransitionShape shape, long densityMilli, const std::string& target, int taps, double jitter) {
  return Field(std::string(ShapeName(shape))) + Field(MilliDbText(densityMilli)) + Field(target) +
         Field(std::to_string(taps)) + Field(ShortestDecimal(jitter));
}

[[noreturn]] void FailOnLine(std::size_t lineNumber, std::string_view field, std::string_view what) {
  throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + QuotedForMessage(field) + " is not " +
                           std::string(what));
}

// Accepts a field only if the number fills it. std::from_chars stops at the first character it
// cannot use, so "12x" is caught by stop falling short of the end. It takes no leading space or
// plus sign, and no minus sign for an unsigned count.
template <class Number>
Number ReadNumber(std::string_view field, std::size_t lineNumber, std::string_view what) {
  Number value{};
  const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || stop != field.data() + field.size()) FailOnLine(lineNumber, field, what);
  return value;
}

// Reads one value in thousandths through the parser of the SNR option, on a scratch request of
// which only the range's start is used. That parser also takes ranges, so a colon is refused here.
long ReadMilli(std::string_view field, std::size_t lineNumber, std::string_view what) {
  BerRequest scratch;
  if (!SetSnrRange(scratch, field).empty() || field.find(':') != std::string_view::npos)
    FailOnLine(lineNumber, field, what);
  return scratch.snr.fromMilliDb;
}

std::vector<std::string_view> ReadFields(std::string_view line, std::size_t lineNumber, std::size_t columns) {
  // The fields are views, not copies, so the text of the line has to outlive them.
  std::vector<std::string_view> f = SplitCsvFields(line);
  if (f.size() != columns)
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + std::to_string(f.size()) + " columns, not " +
                             std::to_string(columns));
  return f;
}

// The channel, density, target, taps and jitter that begin both tables' rows.
template <class Row>
void ReadKey(const std::vector<std::string_view>& f, std::string_view line, std::size_t lineNumber, Row& row) {
  std::optional<TDensityRange> channel;
  // The two columns are joined with a colon into the form the channel option takes, so that table
  // and command line share one reader. On failure the message quotes both fields and the comma
  // between them: for "lorentz,2.5" that is 7 + 3 + 1 = 11 characters.
  if (!ReadChannel("channel", std::string(f[0]) + ":" + std::string(f[1]), false, channel).empty() || !channel)
    FailOnLine(lineNumber, line.substr(0, f[0].size() + f[1].size() + 1), "a channel and its density");
  row.shape = channel->shape;
  row.densityMilli = channel->fromMilli;
  std::vector<TTargetChoice> targets;
  if (!ReadTargets("target", f[2], false, targets).empty()) FailOnLine(lineNumber, f[2], "a target");
  // The name comes from the parsed choice, not from the field, so it is in the form that the
  // sweep's points are compared with.
  row.target = targets.front().name;
  row.taps = ReadNumber<int>(f[3], lineNumber, "a number of taps");
  row.jitter = ReadNumber<double>(f[4], lineNumber, "a jitter");
}

}  // namespace

TDensityBerRow ParseDensityBerCsvRow(std::string_view line, std::size_t lineNumber) {
  const std::vector<std::string_view> f = ReadFields(line, lineNumber, kColumns);
  TDensityBerRow row;
  ReadKey(f, line, lineNumber, row);
  // Fields 6 to 8, 11 to 13 and 16, counted from 0, are skipped: DeriveDensityBerColumns computes
  // them again when the row is written.
  row.snrMilliDb = ReadMilli(f[5], lineNumber, "an SNR in dB");
  row.counts.bits = ReadNumber<std::uint64_t>(f[9], lineNumber, "a count");
  row.counts.bitErrors = ReadNumber<std::uint64_t>(f[10], lineNumber, "a count");
  row.counts.errorEvents = ReadNumber<std::uint64_t>(f[14], lineNumber, "a count");
  // The braces make a list holding this one count, the place where the writer looks for it.
  row.counts.userBitErrors = {ReadNumber<std::uint64_t>(f[15], lineNumber, "a count")};
  row.noiseEnhancementDb = ReadNumber<double>(f[17], lineNumber, "a number of dB");
  row.mseLossDb = ReadNumber<double>(f[18], lineNumber, "a number of dB");
  row.snrDetEffDb = ReadNumber<double>(f[19], lineNumber, "a number of dB");
  return row;
}

TDensityFindRow ParseDensityFindCsvRow(std::string_view line, std::size_t lineNumber) {
  const std::vector<std::string_view> f = ReadFields(line, lineNumber, kFindColumns);
  TDensityFindRow row;
  ReadKey(f, line, lineNumber, row);
  row.ber = ReadNumber<double>(f[5], lineNumber, "a bit-error rate");
  // Field 7, snr_t_db, is not read: it follows from the SNR and the channel, and is empty for some
  // shapes.
  row.snrDb = ReadNumber<double>(f[6], lineNumber, "a number of dB");
  row.snrLowDb = ReadNumber<double>(f[8], lineNumber, "a number of dB");
  row.snrHighDb = ReadNumber<double>(f[9], lineNumber, "a number of dB");
  row.bits = ReadNumber<std::uint64_t>(f[10], lineNumber, "a count");
  return row;
}

const std::string_view kDensityBerCsvHeader =
    "channel,density,target,taps,jitter,snr_db,snr_t_db,snr_b_db,sigma,bits,bit_errors,ber,ber_low,ber_high,"
    "error_events,user_bit_errors,user_ber,noise_enhancement_db,mse_loss_db,snr_det_eff_db";
const std::string_view kDensityFindCsvHeader =
    "channel,density,target,taps,jitter,ber,snr_db,snr_t_db,snr_low_db,snr_high_db,bits";

namespace {

// The written-bit errors a least-distance event of the row's target costs: the
// interval's scale when the row saw no event. An optimised target is the one
// its point designed (at that SNR, density, taps and jitter).
double BitErrorsPerEventWithoutEvents(const TDensityBerRow& row) {
  // A row keeps only its target's name, so the name is read back into a choice. It has to give
  // exactly one, or there is no single distance to work from.
  std::vector<TTargetChoice> choices;
  if (!ReadTargets("--target", row.target, false, choices).empty() || choices.size() != 1)
    throw std::invalid_argument("no target named " + QuotedForMessage(row.target));
  const TTargetChoice& choice = choices.front();
  if (choice.fixed) return FindTargetMinimumDistance(*choice.fixed).BitErrorsPerEvent();
  // The designed target is not stored in the row, so the design is repeated with the row's own
  // conditions. Each of them affects the result and has to be set as it was for the point.
  TEqualizerSettings equalizer;
  equalizer.channel = ChannelAt(row.shape, row.densityMilli);
  equalizer.generalisedLength = choice.generalisedLength;
  equalizer.taps = row.taps;
  equalizer.jitter = row.jitter;
  equalizer.sigma = SigmaForPeakSnrDb(static_cast<double>(row.snrMilliDb) / 1000.0);
  return FindTargetMinimumDistance(DesignEqualizer(equalizer).target).BitErrorsPerEvent();
}

}  // namespace

TDensityBerColumns DeriveDensityBerColumns(const TDensityBerRow& row) {
  const TRecordingChannel channel = ChannelAt(row.shape, row.densityMilli);
  // Thousandths of a dB to dB: 15500 gives 15.5.
  const double snr = static_cast<double>(row.snrMilliDb) / 1000.0;
  const std::optional<double> snrTOffset = TransitionSnrOffsetDb(channel);
  // Only the three channel-bit counts go to the interval; the user-bit errors have no part in it.
  TPointCounts eventCounts;
  eventCounts.bits = row.counts.bits;
  eventCounts.bitErrors = row.counts.bitErrors;
  eventCounts.errorEvents = row.counts.errorEvents;
  // The scale is worked out only for a row without error events, since for an optimised target it
  // costs a whole equaliser design. Rows with events pass 0.
  const TBerInterval interval =
      BerInterval95(eventCounts, eventCounts.errorEvents > 0 ? 0.0 : BitErrorsPerEventWithoutEvents(row));
  // An empty list counts as no user errors, here and in DensityBerCsvRow.
  const std::uint64_t userErrors = row.counts.userBitErrors.empty() ? 0 : row.counts.userBitErrors.front();
  // The values fill TDensityBerColumns by position. Most are doubles, so a swapped pair would
  // still compile and put numbers under the wrong header.
  return {snrTOffset ? snr + *snrTOffset : 0,
          snrTOffset.has_value(),
          snr + BitSnrOffsetDb(channel),
          SigmaForPeakSnrDb(snr),
          Ratio(row.counts.bitErrors, row.counts.bits),
          interval.low,
          interval.high,
          Ratio(userErrors, row.counts.bits)};
}

std::string DensityBerCsvRow(const TDensityBerRow& row) {
  const TDensityBerColumns c = DeriveDensityBerColumns(row);
  const TPointCounts& n = row.counts;
  return KeyFields(row.shape, row.densityMilli, row.target, row.taps, row.jitter) + Field(MilliDbText(row.snrMilliDb)) +
         Field(OptionalDb(c.hasSnrT, c.snrTDb)) + Field(ShortestDecimal(c.snrBDb)) + Field(ShortestDecimal(c.sigma)) +
         Field(std::to_string(n.bits)) + Field(std::to_string(n.bitErrors)) + Field(ShortestDecimal(c.ber)) +
         Field(ShortestDecimal(c.berLow)) + Field(ShortestDecimal(c.berHigh)) + Field(std::to_string(n.errorEvents)) +
         Field(std::to_string(n.userBitErrors.empty() ? 0 : n.userBitErrors.front())) +
         Field(ShortestDecimal(c.userBer)) + Field(ShortestDecimal(row.noiseEnhancementDb)) +
         Field(ShortestDecimal(row.mseLossDb)) + ShortestDecimal(row.snrDetEffDb) + "\n";
}

std::string DensityFindCsvRow(const TDensityFindRow& row) {
  const std::optional<double> snrTOffset = TransitionSnrOffsetDb(ChannelAt(row.shape, row.densityMilli));
  // The 0 of value_or never reaches the table: without an offset, OptionalDb drops the sum and
  // leaves the field empty.
  return KeyFields(row.shape, row.densityMilli, row.target, row.taps, row.jitter) + Field(ShortestDecimal(row.ber)) +
         Field(ShortestDecimal(row.snrDb)) +
         Field(OptionalDb(snrTOffset.has_value(), row.snrDb + snrTOffset.value_or(0))) +
         Field(ShortestDecimal(row.snrLowDb)) + Field(ShortestDecimal(row.snrHighDb)) + std::to_string(row.bits) + "\n";
}

std::string DensityBerCsv(const std::vector<TDensityBerRow>& rows) {
  std::string csv(kDensityBerCsvHeader);
  csv.push_back('\n');
  for (const TDensityBerRow& row : rows) csv += DensityBerCsvRow(row);
  return csv;
}

std::string DensityFindCsv(const std::vector<TDensityFindRow>& rows) {
  std::string csv(kDensityFindCsvHeader);
  csv.push_back('\n');
  for (const TDensityFindRow& row : rows) csv += DensityFindCsvRow(row);
  return csv;
}

// Needs density.channel to be set. ReadSweepLine takes this text apart at spaces and at each
// part's first equals sign, so a new part must keep the form name=value without spaces inside. The
// snr part it looks for comes from SweepIdentity.
std::string DensitySweepIdentity(const BerRequest& ber, const TDensityBerRequest& density) {
  std::string targets;
  for (const TTargetChoice& target : density.targets) targets += (targets.empty() ? "" : ",") + target.name;
  const TDensityRange& range = *density.channel;
  return "channel=" + std::string(ShapeName(range.shape)) + ":" + MilliDbText(range.fromMilli) + ":" +
         MilliDbText(range.toMilli) + ":" + MilliDbText(range.stepMilli) + " targets=" + targets +
         " taps=" + std::to_string(density.taps) + " jitter=" + ShortestDecimal(density.jitter) +
         " precoder=" + std::to_string(density.precoder) +
         (density.findBer ? " find=" + ShortestDecimal(*density.findBer) : std::string()) + " " + SweepIdentity(ber);
}

// Only a shard gets the lines here; ber.meta is not looked at, unlike in DensityTableFormat.
std::string DensityShardPreamble(const BerRequest& ber, const TDensityBerRequest& density) {
  return ber.shard ? SweepMetaLines(ber.shard, DensitySweepIdentity(ber, density)) : std::string();
}

namespace {

// A row a point of the sweep, or with --find a row a density and target.
std::size_t DensityTablePoints(const BerRequest& ber, const TDensityBerRequest& density) {
  // With 3 densities, 2 targets and 5 SNRs a sweep has 3 * 2 * 5 = 30 rows, and a search 3 * 2 =
  // 6, since there the SNR is the answer and not an axis.
  return DensityPointsMilli(*density.channel).size() * density.targets.size() *
         (density.findBer ? 1 : SnrPointsMilliDb(ber.snr).size());
}

}  // namespace

TSweepTableFormat DensityTableFormat(const BerRequest& ber, const TDensityBerRequest& density) {
  // The comment lines are built in every case; the last value, true for a shard or with --meta, is
  // what tells them apart.
  return {SweepMetaLines(ber.shard, DensitySweepIdentity(ber, density)),
          density.findBer ? kDensityFindCsvHeader : kDensityBerCsvHeader, DensityTablePoints(ber, density),
          ber.meta || ber.shard.has_value()};
}

bool IsDensityBerShard(std::string_view text) {
  // Drops the first two lines whatever they say. A text with fewer than two line ends cannot have
  // a third line and is no shard.
  for (int line = 0; line < 2; ++line) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    text.remove_prefix(end + 1);
  }
  // If the header is the last line and has no line end, find gives npos and substr takes all that
  // is left.
  return text.substr(0, text.find('\n')) == kDensityBerCsvHeader;
}

namespace {

// The sweep line's points: "channel=SHAPE:FROM:TO:STEP targets=T,... ... snr=FROM:TO:STEP ...",
// read as the options of those names read them.
std::string ReadSweepLine(std::string_view sweep, BerRequest& ber, TDensityBerRequest& density) {
  // Records that an SNR range was read, as density.channel does for the channel by no longer being
  // empty.
  bool snr = false;
  while (!sweep.empty()) {
    const std::string_view token = sweep.substr(0, sweep.find(' '));
    // The last token has no space after it, and removing one character more than the view holds
    // would be undefined, hence the minimum.
    sweep.remove_prefix(std::min(sweep.size(), token.size() + 1));
    const std::size_t equals = token.find('=');
    // Without an equals sign, npos + 1 wraps round to 0, and key and value are both the whole
    // token. Keys other than the three below are passed over.
    const std::string_view key = token.substr(0, equals), value = token.substr(equals + 1);
    std::string wrong;
    if (key == "channel") wrong = SetDensityChannel(density, value);
    if (key == "targets") wrong = SetDensityTargets(density, value);
    // The comma keeps both assignments under the if. The flag is set even for a bad range, but
    // then the error is returned first.
    if (key == "snr") wrong = SetSnrRange(ber, value), snr = true;
    if (!wrong.empty()) return wrong;
  }
  return density.channel && snr ? std::string() : "it names no channel range and SNR range";
}

std::string RowText(long densityMilli, std::string_view target, long snrMilliDb) {
  return "Ds " + MilliDbText(densityMilli) + " " + std::string(target) + " at " + MilliDbText(snrMilliDb) + " dB";
}

// A recording shard cut short at a line end, or edited, is found by its own
// sweep line, as an ideal one is, so the blame falls on the file that is wrong.
void CheckDensityPointsAgainstSweep(const TDensityBerShard& shard) {
  BerRequest ber;
  TDensityBerRequest density;
  if (const std::string wrong = ReadSweepLine(shard.sweep, ber, density); !wrong.empty())
    throw std::runtime_error("line 2: the sweep line cannot be read: " + wrong);
  const std::vector<TDensityPoint> points = DensitySweepPoints(ber, density);
  for (std::size_t r = 0; r < std::min(points.size(), shard.rows.size()); ++r) {
    const TDensityBerRow& row = shard.rows[r];
    const TDensityPoint& point = points[r];
    if (row.densityMilli != point.densityMilli || row.target != point.target->name ||
        row.snrMilliDb != point.snrMilliDb)
      throw std::runtime_error("line " + std::to_string(r + 4) + ": " +
                               RowText(row.densityMilli, row.target, row.snrMilliDb) + ", where the sweep line names " +
                               RowText(point.densityMilli, point.target->name, point.snrMilliDb));
  }
  CheckShardRowCount(shard.rows.size(), points.size(), "points");
}

}  // namespace

TDensityBerShard ParseDensityBerShard(std::string_view text) {
  TDensityBerShard shard;
  // The rows are collected while the lines are walked, and the head is returned once the walk is
  // over.
  const ShardHead head = WalkShardLines(text, kDensityBerCsvHeader, [&](std::string_view line, std::size_t lineNumber) {
    shard.rows.push_back(ParseDensityBerCsvRow(line, lineNumber));
  });
  shard.index = head.index;
  shard.count = head.count;
  shard.sweep = head.sweep;
  // Has to come after both the rows and the sweep line are in the shard, since it compares one
  // with the other.
  CheckDensityPointsAgainstSweep(shard);
  return shard;
}
