/*
 * Turns a row's SNR point and four counts into a CSV line and back. Reading keeps just those five
 * fields; the other columns are derived anew by DeriveBerColumns whenever the row is written, so a
 * row read back and printed again goes through the same arithmetic as a fresh one. SweepIdentity
 * builds the text that names a sweep from the request alone.
 */
#include "app/commands/sweeps/BerTable.h"

#include "app/commands/sweeps/SweepCsvFields.h"
#include "app/text/NumberText.h"
#include "channel/noise/Noise.h"

namespace {

constexpr std::string_view kHeader =
    "snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,threshold_errors,threshold_ber,bound";
// Must equal the number of names in kHeader; the field indices in ParseBerCsvRow and the order of
// BerCsvRow follow the same layout.
constexpr std::size_t kColumns = 11;

}  // namespace

const std::string_view kBerCsvHeader = kHeader;
const TSweepColumns<TSweepRow> kIdealSweepColumns{kHeader, &BerCsvRow, &ParseBerCsvRow};

TSweepRow ParseBerCsvRow(std::string_view line, std::size_t lineNumber) {
  const std::vector<std::string_view> fields = ReadRowFields(line, lineNumber, kColumns);
  TSweepRow row;
  // Fields 1, 4 to 6, 9 and 10 are not read here, since they follow from the SNR and the counts.
  row.snrMilliDb = ReadRowMilli(fields[0], lineNumber, "an SNR in dB");
  row.counts.bits = ReadRowNumber<std::uint64_t>(fields[2], lineNumber, "a count");
  row.counts.bitErrors = ReadRowNumber<std::uint64_t>(fields[3], lineNumber, "a count");
  row.counts.errorEvents = ReadRowNumber<std::uint64_t>(fields[7], lineNumber, "a count");
  row.counts.thresholdErrors = ReadRowNumber<std::uint64_t>(fields[8], lineNumber, "a count");
  return row;
}

BerColumns DeriveBerColumns(const TSweepRow& row) {
  const double sigma = SigmaForSnrDb(static_cast<double>(row.snrMilliDb) / 1000.0);
  const TBerInterval interval = RowInterval(row);
  return {sigma,
          RowBer(row),
          interval.low,
          interval.high,
          BitRate(row, row.counts.thresholdErrors),
          MinimumDistanceBound(sigma)};
}

std::string BerCsvRow(const TSweepRow& row) {
  const BerColumns columns = DeriveBerColumns(row);
  const TPointCounts& c = row.counts;
  return MilliDbText(row.snrMilliDb) + "," + ShortestDecimal(columns.sigma) + "," + std::to_string(c.bits) + "," +
         std::to_string(c.bitErrors) + "," + ShortestDecimal(columns.ber) + "," + ShortestDecimal(columns.berLow) +
         "," + ShortestDecimal(columns.berHigh) + "," + std::to_string(c.errorEvents) + "," +
         std::to_string(c.thresholdErrors) + "," + ShortestDecimal(columns.thresholdBer) + "," +
         ShortestDecimal(columns.bound) + "\n";
}

// The default request gives "snr=6:16:1 min-events=100 max-bits=1000000000 frame=4096 seed=1".
// Threads and the shard are left out, so shards of one sweep share this text.
std::string SweepIdentity(const BerRequest& request) {
  const std::string budget =
      request.bits ? "bits=" + std::to_string(*request.bits)
                   : "min-events=" + std::to_string(request.minEvents) + " max-bits=" + std::to_string(request.maxBits);
  return "snr=" + MilliDbText(request.snr.fromMilliDb) + ":" + MilliDbText(request.snr.toMilliDb) + ":" +
         MilliDbText(request.snr.stepMilliDb) + " " + budget + " frame=" + std::to_string(request.frameBits) +
         " seed=" + std::to_string(request.seed);
}
