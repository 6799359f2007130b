#include "app/commands/sweeps/DensityBerTable.h"

#include <stdexcept>

#include "app/commands/sweeps/BerTable.h"
#include "app/commands/sweeps/SweepCsvFields.h"
#include "app/text/NumberText.h"
#include "channel/recording/PeakSnr.h"

namespace {

constexpr std::string_view kSweepHeader =
    "channel,density,target,taps,jitter,snr_db,snr_t_db,snr_b_db,sigma,bits,bit_errors,ber,ber_low,ber_high,"
    "error_events,user_bit_errors,user_ber,noise_enhancement_db,mse_loss_db,snr_det_eff_db";
constexpr std::string_view kFindHeader =
    "channel,density,target,taps,jitter,ber,snr_db,snr_t_db,snr_low_db,snr_high_db,bits,reason";
constexpr std::size_t kColumns = 20, kFindColumns = 12;

std::string Field(const std::string& text) { return text + ","; }

std::string OptionalDb(bool present, double value) { return present ? ShortestDecimal(value) : std::string(); }

std::string PlaceFields(const TRecordingPlace& place) {
  return Field(std::string(ShapeName(place.shape))) + Field(MilliDbText(place.densityMilli)) + Field(place.target) +
         Field(std::to_string(place.taps)) + Field(ShortestDecimal(place.jitter));
}

// The channel, density, target, taps and jitter that begin both tables' rows.
TRecordingPlace ReadPlace(const std::vector<std::string_view>& f, std::string_view line, std::size_t lineNumber) {
  std::optional<TDensityRange> channel;
  if (!ReadChannel("channel", std::string(f[0]) + ":" + std::string(f[1]), false, channel).empty() || !channel)
    FailOnRowField(lineNumber, line.substr(0, f[0].size() + f[1].size() + 1), "a channel and its density");
  std::vector<TTargetChoice> targets;
  if (!ReadTargets("target", f[2], false, targets).empty()) FailOnRowField(lineNumber, f[2], "a target");
  return {channel->shape, channel->fromMilli, targets.front().name,
          ReadRowNumber<int>(f[3], lineNumber, "a number of taps"),
          ReadRowNumber<double>(f[4], lineNumber, "a jitter")};
}

}  // namespace

const std::string_view kDensityBerCsvHeader = kSweepHeader;
const std::string_view kDensityFindCsvHeader = kFindHeader;
const TSweepColumns<TSweepRow> kRecordingSweepColumns{kSweepHeader, &DensityBerCsvRow, &ParseDensityBerCsvRow};
const TSweepColumns<TDensityFindRow> kDensityFindColumns{kFindHeader, &DensityFindCsvRow, &ParseDensityFindCsvRow};

TSweepRow ParseDensityBerCsvRow(std::string_view line, std::size_t lineNumber) {
  const std::vector<std::string_view> f = ReadRowFields(line, lineNumber, kColumns);
  TSweepRow row;
  row.recording = ReadPlace(f, line, lineNumber);
  row.snrMilliDb = ReadRowMilli(f[5], lineNumber, "an SNR in dB");
  row.counts.bits = ReadRowNumber<std::uint64_t>(f[9], lineNumber, "a count");
  row.counts.bitErrors = ReadRowNumber<std::uint64_t>(f[10], lineNumber, "a count");
  row.counts.errorEvents = ReadRowNumber<std::uint64_t>(f[14], lineNumber, "a count");
  row.counts.userBitErrors = {ReadRowNumber<std::uint64_t>(f[15], lineNumber, "a count")};
  row.design.noiseEnhancementDb = ReadRowNumber<double>(f[17], lineNumber, "a number of dB");
  row.design.mseLossDb = ReadRowNumber<double>(f[18], lineNumber, "a number of dB");
  row.design.snrDetEffDb = ReadRowNumber<double>(f[19], lineNumber, "a number of dB");
  return row;
}

TDensityFindRow ParseDensityFindCsvRow(std::string_view line, std::size_t lineNumber) {
  const std::vector<std::string_view> f = ReadRowFields(line, lineNumber, kFindColumns);
  TDensityFindRow row;
  row.place = ReadPlace(f, line, lineNumber);
  row.ber = ReadRowNumber<double>(f[5], lineNumber, "a bit-error rate");
  row.bits = ReadRowNumber<std::uint64_t>(f[10], lineNumber, "a count");
  row.failure = std::string(f[11]);
  if (!Found(row)) {
    for (std::size_t i = 6; i < 10; ++i)
      if (!f[i].empty()) FailOnRowField(lineNumber, f[i], "empty, as a failed search leaves it");
    return row;
  }
  row.snrDb = ReadRowNumber<double>(f[6], lineNumber, "a number of dB");
  row.snrLowDb = ReadRowNumber<double>(f[8], lineNumber, "a number of dB");
  row.snrHighDb = ReadRowNumber<double>(f[9], lineNumber, "a number of dB");
  return row;
}

TDensityBerColumns DeriveDensityBerColumns(const TSweepRow& row) {
  const TRecordingChannel channel = ChannelAt(row.recording->shape, row.recording->densityMilli);
  const double snr = static_cast<double>(row.snrMilliDb) / 1000.0;
  const std::optional<double> snrTOffset = TransitionSnrOffsetDb(channel);
  const TBerInterval interval = RowInterval(row);
  return {snrTOffset ? snr + *snrTOffset : 0,
          snrTOffset.has_value(),
          snr + BitSnrOffsetDb(channel),
          SigmaForPeakSnrDb(snr),
          RowBer(row),
          interval.low,
          interval.high,
          BitRate(row, UserBitErrors(row))};
}

std::string DensityBerCsvRow(const TSweepRow& row) {
  const TDensityBerColumns c = DeriveDensityBerColumns(row);
  const TPointCounts& n = row.counts;
  const TDesignFigures& d = row.design;
  return PlaceFields(*row.recording) + Field(MilliDbText(row.snrMilliDb)) + Field(OptionalDb(c.hasSnrT, c.snrTDb)) +
         Field(ShortestDecimal(c.snrBDb)) + Field(ShortestDecimal(c.sigma)) + Field(std::to_string(n.bits)) +
         Field(std::to_string(n.bitErrors)) + Field(ShortestDecimal(c.ber)) + Field(ShortestDecimal(c.berLow)) +
         Field(ShortestDecimal(c.berHigh)) + Field(std::to_string(n.errorEvents)) +
         Field(std::to_string(UserBitErrors(row))) + Field(ShortestDecimal(c.userBer)) +
         Field(ShortestDecimal(d.noiseEnhancementDb)) + Field(ShortestDecimal(d.mseLossDb)) +
         ShortestDecimal(d.snrDetEffDb) + "\n";
}

std::string DensityFindCsvRow(const TDensityFindRow& row) {
  if (!Found(row))
    return PlaceFields(row.place) + Field(ShortestDecimal(row.ber)) + ",,,," + Field(std::to_string(row.bits)) +
           row.failure + "\n";
  const std::optional<double> snrTOffset = TransitionSnrOffsetDb(ChannelAt(row.place.shape, row.place.densityMilli));
  return PlaceFields(row.place) + Field(ShortestDecimal(row.ber)) + Field(ShortestDecimal(row.snrDb)) +
         Field(OptionalDb(snrTOffset.has_value(), row.snrDb + snrTOffset.value_or(0))) +
         Field(ShortestDecimal(row.snrLowDb)) + Field(ShortestDecimal(row.snrHighDb)) +
         Field(std::to_string(row.bits)) + "\n";
}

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
