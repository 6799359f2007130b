/*
 * Turns the rows of a recording-channel sweep and of its SNR search into CSV lines and back, and
 * builds the text that identifies such a sweep. Four tables each pair a header with a writer and a
 * reader in one TSweepColumns, and the request's detector list chooses between the plain and the
 * detector tables. The detector writers extend the plain writers' lines, and the detector readers
 * share ReadSweepFields and ReadFindFields with the plain ones, so a change to the plain columns
 * reaches both. Readers take fields by position and skip the columns that the writers derive
 * again.
 */
#include "app/commands/sweeps/DensityBerTable.h"

#include <stdexcept>

#include "app/commands/sweeps/BerTable.h"
#include "app/commands/sweeps/SweepCsvFields.h"
#include "app/commands/sweeps/SweepDetectors.h"
#include "app/text/NumberText.h"
#include "channel/recording/PeakSnr.h"

namespace {

// ReadSweepFields indexes fields by their place in this list, from channel at 0 to snr_det_eff_db
// at 19, so moving a column means changing DensityBerCsvRow and the reader together.
constexpr std::string_view kSweepHeader =
    "channel,density,target,taps,jitter,snr_db,snr_t_db,snr_b_db,sigma,bits,bit_errors,ber,ber_low,ber_high,"
    "error_events,user_bit_errors,user_ber,noise_enhancement_db,mse_loss_db,snr_det_eff_db";
constexpr std::string_view kFindHeader =
    "channel,density,target,taps,jitter,ber,snr_db,snr_t_db,snr_low_db,snr_high_db,bits,reason";
// The first 20 columns keep the plain header's order, which lets ReadSweepFields serve both
// tables; the detector's own stand at 20 to 27.
constexpr std::string_view kDetectorSweepHeader =
    "channel,density,target,taps,jitter,snr_db,snr_t_db,snr_b_db,sigma,bits,bit_errors,ber,ber_low,ber_high,"
    "error_events,user_bit_errors,user_ber,noise_enhancement_db,mse_loss_db,snr_det_eff_db,"
    "detector,predictor_order,sigma_w2,prediction_gain_db,d2min,snr_event_db,mean_abs_llr,llr_sign_errors";
// The detector's columns stand at 11 to 14, which moves reason from 11 to 15 while bits stays at
// 10.
constexpr std::string_view kDetectorFindHeader =
    "channel,density,target,taps,jitter,ber,snr_db,snr_t_db,snr_low_db,snr_high_db,bits,"
    "detector,bound_d2min,bound_snr_db,bound_gap_db,reason";
// Each count must match its header: 20 + 8 = 28 for the sweep with detectors, 12 + 4 = 16 for the
// search with them.
constexpr std::size_t kColumns = 20, kFindColumns = 12, kDetectorColumnCount = 28, kDetectorFindColumnCount = 16;

// The text is not quoted, so it must hold no comma of its own.
std::string Field(const std::string& text) { return text + ","; }

// An absent value gives an empty field, since a printed 0 would read as a real 0 dB.
std::string OptionalDb(bool present, double value) { return present ? ShortestDecimal(value) : std::string(); }

// Writes the fields that ReadPlace reads. The place's detector is left out because its column
// comes later in the row.
std::string PlaceFields(const TRecordingPlace& place) {
  // The density is held in thousandths, as the SNRs are, so MilliDbText prints it too: 2500 stands
  // for a density of 2.5.
  return Field(std::string(ShapeName(place.shape))) + Field(MilliDbText(place.densityMilli)) + Field(place.target) +
         Field(std::to_string(place.taps)) + Field(ShortestDecimal(place.jitter));
}

// The channel, density, target, taps and jitter that begin both tables' rows.
TRecordingPlace ReadPlace(const std::vector<std::string_view>& f, std::string_view line, std::size_t lineNumber) {
  // ReadChannel takes shape and density joined by a colon and returns a complaint, empty when it
  // accepts the text. The test of channel itself keeps the dereferences below valid.
  std::optional<TDensityRange> channel;
  if (!ReadChannel("channel", std::string(f[0]) + ":" + std::string(f[1]), false, channel).empty() || !channel)
    FailOnRowField(lineNumber, line.substr(0, f[0].size() + f[1].size() + 1), "a channel and its density");
  std::vector<TTargetChoice> targets;
  if (!ReadTargets("target", f[2], false, targets).empty()) FailOnRowField(lineNumber, f[2], "a target");
  // A row has a single density, so the start of the range read is the whole answer. The detector
  // stays empty here; the detector readers fill it in afterwards.
  return {channel->shape,
          channel->fromMilli,
          targets.front().name,
          ReadRowNumber<int>(f[3], lineNumber, "a number of taps"),
          ReadRowNumber<double>(f[4], lineNumber, "a jitter"),
          {}};
}

// The detector column read back as the sweep prints it.
std::string ReadDetector(std::string_view field, std::size_t lineNumber) {
  try {
    // The field must equal the text its own choice prints, so another spelling of a valid detector
    // is refused and a row read back prints the same bytes.
    const std::string text = ParseDetectorChoice(field).Text();
    if (text == field) return text;
  } catch (const std::invalid_argument&) {}
  // Reached both by a field that does not parse and by one that parses but prints differently.
  FailOnRowField(lineNumber, field, "a detector");
}

// The sweep's columns of a row, all but the detector ones, read from its fields.
TSweepRow ReadSweepFields(const std::vector<std::string_view>& f, std::string_view line, std::size_t lineNumber) {
  TSweepRow row;
  row.recording = ReadPlace(f, line, lineNumber);
  row.snrMilliDb = ReadRowMilli(f[5], lineNumber, "an SNR in dB");
  // Fields 6 to 8, 11 to 13 and 16 are passed over: DeriveDensityBerColumns computes them again
  // from the point and the counts when the row is printed.
  row.counts.bits = ReadRowNumber<std::uint64_t>(f[9], lineNumber, "a count");
  row.counts.bitErrors = ReadRowNumber<std::uint64_t>(f[10], lineNumber, "a count");
  row.counts.errorEvents = ReadRowNumber<std::uint64_t>(f[14], lineNumber, "a count");
  // The table has one user_bit_errors column, so the braces hold a single count.
  row.counts.userBitErrors = {ReadRowNumber<std::uint64_t>(f[15], lineNumber, "a count")};
  row.design.noiseEnhancementDb = ReadRowNumber<double>(f[17], lineNumber, "a number of dB");
  row.design.mseLossDb = ReadRowNumber<double>(f[18], lineNumber, "a number of dB");
  row.design.snrDetEffDb = ReadRowNumber<double>(f[19], lineNumber, "a number of dB");
  return row;
}

TSweepRow ParseDetectorBerCsvRow(std::string_view line, std::size_t lineNumber) {
  const std::vector<std::string_view> f = ReadRowFields(line, lineNumber, kDetectorColumnCount);
  TSweepRow row = ReadSweepFields(f, line, lineNumber);
  row.recording->detector = ReadDetector(f[20], lineNumber);
  TDetectorColumns& d = row.detector;
  d.predictorOrder = ReadRowNumber<int>(f[21], lineNumber, "a predictor order");
  d.sigmaW2 = ReadRowNumber<double>(f[22], lineNumber, "a variance");
  d.predictionGainDb = ReadRowNumber<double>(f[23], lineNumber, "a number of dB");
  d.d2min = ReadRowNumber<double>(f[24], lineNumber, "a squared distance");
  d.snrEventDb = ReadRowNumber<double>(f[25], lineNumber, "a number of dB");
  // Softness follows from the detector named, not from whether the LLR fields are filled.
  // ReadDetector has already accepted this field, so parsing it again does not throw.
  d.soft = IsSoftDetector(ParseDetectorChoice(f[20]));
  if (!d.soft) {
    if (!f[26].empty() || !f[27].empty()) FailOnRowField(lineNumber, f[26], "empty, as a hard detector leaves it");
    return row;
  }
  d.meanAbsLlr = ReadRowNumber<double>(f[26], lineNumber, "a mean |LLR|");
  row.counts.llrSignErrors = ReadRowNumber<std::uint64_t>(f[27], lineNumber, "a count");
  // The table holds only the mean, so the sum is rebuilt from it: a mean of 4.5 over 1000 bits
  // gives 4500.
  row.counts.absLlrSum = d.meanAbsLlr * static_cast<double>(row.counts.bits);
  return row;
}

// The detector's columns, each with the comma before it.
std::string DetectorFields(const TSweepRow& row) {
  const TDetectorColumns& d = row.detector;
  // The order must be that of the header from detector on. A hard detector still writes its two
  // LLR fields, empty, which keeps the row at 28 fields.
  const std::string fields[] = {row.recording->detector,
                                std::to_string(d.predictorOrder),
                                ShortestDecimal(d.sigmaW2),
                                ShortestDecimal(d.predictionGainDb),
                                ShortestDecimal(d.d2min),
                                ShortestDecimal(d.snrEventDb),
                                d.soft ? ShortestDecimal(d.meanAbsLlr) : std::string(),
                                d.soft ? std::to_string(row.counts.llrSignErrors) : std::string()};
  std::string text;
  for (const std::string& field : fields) text.append(1, ',').append(field);
  return text;
}

std::string DetectorBerCsvRow(const TSweepRow& row) {
  std::string line = DensityBerCsvRow(row);
  // Takes off the line end. The plain row has no comma after its last field, which is why
  // DetectorFields puts one before each of its own.
  line.pop_back();
  return line.append(DetectorFields(row)).append(1, '\n');
}

// The find row's columns up to bits, read from its fields.
TDensityFindRow ReadFindFields(const std::vector<std::string_view>& f, std::string_view line, std::size_t lineNumber,
                               std::size_t reason) {
  TDensityFindRow row;
  row.place = ReadPlace(f, line, lineNumber);
  row.ber = ReadRowNumber<double>(f[5], lineNumber, "a bit-error rate");
  row.bits = ReadRowNumber<std::uint64_t>(f[10], lineNumber, "a count");
  // The reason is read before the SNR fields because Found looks only at it; its position is 11 in
  // the plain table and 15 in the detector one.
  row.failure = std::string(f[reason]);
  if (!Found(row)) {
    // Fields 6 to 9 are the SNR columns. Text in them beside a reason would make the row both
    // found and failed, so it is refused.
    for (std::size_t i = 6; i < 10; ++i)
      if (!f[i].empty()) FailOnRowField(lineNumber, f[i], "empty, as a failed search leaves it");
    return row;
  }
  // Field 7, snr_t_db, is not read: the writer adds the channel's offset to snr_db again.
  row.snrDb = ReadRowNumber<double>(f[6], lineNumber, "a number of dB");
  row.snrLowDb = ReadRowNumber<double>(f[8], lineNumber, "a number of dB");
  row.snrHighDb = ReadRowNumber<double>(f[9], lineNumber, "a number of dB");
  return row;
}

TDensityFindRow ParseDetectorFindCsvRow(std::string_view line, std::size_t lineNumber) {
  const std::vector<std::string_view> f = ReadRowFields(line, lineNumber, kDetectorFindColumnCount);
  TDensityFindRow row = ReadFindFields(f, line, lineNumber, 15);
  row.place.detector = ReadDetector(f[11], lineNumber);
  if (!Found(row)) {
    // The bound's columns are filled for a found row only, so a failed one must leave 12 to 14
    // empty.
    for (std::size_t i = 12; i < 15; ++i)
      if (!f[i].empty()) FailOnRowField(lineNumber, f[i], "empty, as a failed search leaves it");
    return row;
  }
  // Field 14, the gap, is skipped because the writer subtracts again: 14.5 dB found against a
  // bound at 12.25 dB gives 2.25.
  row.bound.distanceSquared = ReadRowNumber<double>(f[12], lineNumber, "a squared distance");
  row.bound.snrDb = ReadRowNumber<double>(f[13], lineNumber, "a number of dB");
  return row;
}

std::string DetectorFindCsvRow(const TDensityFindRow& row) {
  // The plain line ends in bits, a comma, the reason and the line end. Cutting the last two leaves
  // that comma in place, so the detector can follow directly.
  std::string line = DensityFindCsvRow(row);
  line.resize(line.size() - row.failure.size() - 1);  // the reason and line end, written last
  line += Field(row.place.detector);
  if (Found(row))
    line += Field(ShortestDecimal(row.bound.distanceSquared)) + Field(ShortestDecimal(row.bound.snrDb)) +
            Field(ShortestDecimal(row.snrDb - row.bound.snrDb));
  else line += ",,,";
  return line + row.failure + "\n";
}

}  // namespace

// A namespace-scope const is local to its source file by default; the extern declarations in the
// header are what make these visible elsewhere.
const std::string_view kDetectorBerCsvHeader = kDetectorSweepHeader;
const std::string_view kDetectorFindCsvHeader = kDetectorFindHeader;
const TSweepColumns<TSweepRow> kDetectorSweepColumns{kDetectorSweepHeader, &DetectorBerCsvRow, &ParseDetectorBerCsvRow};
const TSweepColumns<TDensityFindRow> kDetectorFindColumns{kDetectorFindHeader, &DetectorFindCsvRow,
                                                          &ParseDetectorFindCsvRow};

// Naming any detector selects the wide table, even the plain Viterbi. Header, writer and reader
// come as one, so a table must be read with the same choice it was written with.
const TSweepColumns<TSweepRow>& RecordingSweepColumns(const TDensityBerRequest& density) {
  return density.detectors.empty() ? kRecordingSweepColumns : kDetectorSweepColumns;
}

const TSweepColumns<TDensityFindRow>& DensityFindColumns(const TDensityBerRequest& density) {
  return density.detectors.empty() ? kDensityFindColumns : kDetectorFindColumns;
}

const std::string_view kDensityBerCsvHeader = kSweepHeader;
const std::string_view kDensityFindCsvHeader = kFindHeader;
const TSweepColumns<TSweepRow> kRecordingSweepColumns{kSweepHeader, &DensityBerCsvRow, &ParseDensityBerCsvRow};
const TSweepColumns<TDensityFindRow> kDensityFindColumns{kFindHeader, &DensityFindCsvRow, &ParseDensityFindCsvRow};

TSweepRow ParseDensityBerCsvRow(std::string_view line, std::size_t lineNumber) {
  return ReadSweepFields(ReadRowFields(line, lineNumber, kColumns), line, lineNumber);
}

TDensityFindRow ParseDensityFindCsvRow(std::string_view line, std::size_t lineNumber) {
  return ReadFindFields(ReadRowFields(line, lineNumber, kFindColumns), line, lineNumber, 11);
}

// The row's recording must be set, as it is dereferenced unchecked.
TDensityBerColumns DeriveDensityBerColumns(const TSweepRow& row) {
  const TRecordingChannel channel = ChannelAt(row.recording->shape, row.recording->densityMilli);
  const double snr = static_cast<double>(row.snrMilliDb) / 1000.0;
  const std::optional<double> snrTOffset = TransitionSnrOffsetDb(channel);
  const TBerInterval interval = RowInterval(row);
  // The values fill TDensityBerColumns by position. Without an SNR_t offset the 0 is only a
  // filler, and hasSnrT makes the writer leave the field empty.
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
  // The four commas are the empty SNR fields 6 to 9, which ReadFindFields insists on.
  if (!Found(row))
    return PlaceFields(row.place) + Field(ShortestDecimal(row.ber)) + ",,,," + Field(std::to_string(row.bits)) +
           row.failure + "\n";
  const std::optional<double> snrTOffset = TransitionSnrOffsetDb(ChannelAt(row.place.shape, row.place.densityMilli));
  // The line ends in the comma after bits, so the reason is an empty last field and the row still
  // has 12. The value_or(0) only lets the sum be formed; OptionalDb drops it when there is no
  // offset.
  return PlaceFields(row.place) + Field(ShortestDecimal(row.ber)) + Field(ShortestDecimal(row.snrDb)) +
         Field(OptionalDb(snrTOffset.has_value(), row.snrDb + snrTOffset.value_or(0))) +
         Field(ShortestDecimal(row.snrLowDb)) + Field(ShortestDecimal(row.snrHighDb)) +
         Field(std::to_string(row.bits)) + "\n";
}

namespace {

// " detectors=viterbi,npml:2", only when the sweep names them.
std::string DetectorsIdentity(const TDensityBerRequest& density) {
  std::string detectors;
  for (const TDetectorChoice& detector : density.detectors)
    detectors.append(detectors.empty() ? " detectors=" : ",").append(detector.Text());
  return detectors;
}

}  // namespace

// The channel must be set. Settings print in a fixed order and form, so equal requests give equal
// text, and the detector and find parts appear only when asked for.
std::string DensitySweepIdentity(const BerRequest& ber, const TDensityBerRequest& density) {
  std::string targets;
  for (const TTargetChoice& target : density.targets) targets += (targets.empty() ? "" : ",") + target.name;
  const TDensityRange& range = *density.channel;
  return "channel=" + std::string(ShapeName(range.shape)) + ":" + MilliDbText(range.fromMilli) + ":" +
         MilliDbText(range.toMilli) + ":" + MilliDbText(range.stepMilli) + " targets=" + targets +
         " taps=" + std::to_string(density.taps) + " jitter=" + ShortestDecimal(density.jitter) +
         " precoder=" + std::to_string(density.precoder) + DetectorsIdentity(density) +
         (density.findBer ? " find=" + ShortestDecimal(*density.findBer) : std::string()) + " " + SweepIdentity(ber);
}
