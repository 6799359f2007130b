/*
 * Reads a table's two meta lines back into the requests they stand for, then holds a row against
 * that sweep. ReadTableSweep comes first, because its result is what both CheckSweepRow overloads
 * compare with. A row passes through its place, then the limits on its counts, and last a
 * comparison of its text with what the writer prints for the same row. The first mismatch throws,
 * and the message begins with the number of the line at fault.
 */
#include "app/commands/sweeps/SweepRowCheck.h"

#include <stdexcept>
#include <string>

#include "app/commands/sweeps/BerTable.h"
#include "app/commands/sweeps/IdealTargetBerTable.h"
#include "app/text/CsvFields.h"
#include "app/text/NumberText.h"
#include "messages/MessageText.h"

namespace {

// It never returns, so the checks below can go on as if their condition holds: CheckPlace reads
// the sweep's channel straight after the test that there is one.
[[noreturn]] void FailOnLine(std::size_t lineNumber, const std::string& why) {
  throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + why);
}

// One "key=value" of a sweep line set as its option sets it. Empty, or what is wrong.
std::string SetSweepValue(std::string_view key, std::string_view value, TTableSweep& sweep) {
  // The keys of the density request are tried first, then those of the BER request; both end up in
  // the one TTableSweep, whatever order the line names them in.
  BerRequest& ber = sweep.ber;
  TDensityBerRequest& density = sweep.density;
  if (key == "channel") return SetDensityChannel(density, value);
  if (key == "targets") return SetDensityTargets(density, value);
  if (key == "taps") return SetDensityTaps(density, value);
  if (key == "jitter") return SetDensityJitter(density, value);
  if (key == "precoder") return SetDensityPrecoder(density, value);
  if (key == "detectors") return SetDensityDetectors(density, value);
  if (key == "find") return SetFindBer(density, value);
  if (key == "snr") return SetSnrRange(ber, value);
  if (key == "bits") return SetBitBudget(ber, value);
  if (key == "min-events") return SetMinEvents(ber, value);
  if (key == "max-bits") return SetMaxBits(ber, value);
  if (key == "frame") return SetFrameBits(ber, value);
  if (key == "seed") return SetSeed(ber, value);
  return "no value named " + QuotedForMessage(key);
}

// A channel decides first, then named ideal targets, in the same order as SweepIdentityOf, so that
// a line read back is compared with the identity of the same kind of sweep.
std::string Identity(const TTableSweep& sweep) {
  if (sweep.density.channel) return DensitySweepIdentity(sweep.ber, sweep.density);
  return sweep.density.idealTargetsGiven ? IdealTargetSweepIdentity(sweep.ber, sweep.density)
                                         : SweepIdentity(sweep.ber);
}

// An ideal channel's row names a target exactly when its sweep line names targets, and one of them.
void CheckIdealTarget(const TTableSweep& sweep, const TSweepRow& row, std::size_t lineNumber) {
  const TDensityBerRequest& density = sweep.density;
  // The two flags are equal exactly when row and sweep disagree: no target where some are given,
  // or a target where none are.
  if (row.idealTarget.empty() == density.idealTargetsGiven)
    FailOnLine(lineNumber, density.idealTargetsGiven ? "a row without a target in a table of targets"
                                                     : "a row with a target in the ideal channel's own table");
  // Past the test above, an empty target means that the sweep names none, so there is nothing to
  // look up.
  if (row.idealTarget.empty()) return;
  for (const TTargetChoice& target : density.targets)
    if (target.name == row.idealTarget) return;
  FailOnLine(lineNumber, "target " + row.idealTarget + ", which the sweep line does not name");
}

// The bits a point's row holds when its budget is fixed: its shard's share of the point's frames.
std::uint64_t FixedBits(const BerRequest& ber) {
  const auto frame = static_cast<std::uint64_t>(ber.frameBits);
  const std::uint64_t frames = PointBitBudget(ber) / frame;
  const std::uint64_t index = ber.shard ? ber.shard->index : 0, count = ber.shard ? ber.shard->count : 1;
  // Frames are dealt out in turn, frame f going to shard f mod count. With 10 frames and 3 shards,
  // index 0 gets (10 - 0 - 1) / 3 + 1 = 4 frames, and indexes 1 and 2 get 3 each, 10 in all. The
  // test of frames against index comes first because the unsigned subtraction would wrap round for
  // a shard that gets no frame.
  return (frames > index ? (frames - index - 1) / count + 1 : 0) * frame;
}

// Whole frames, within the budget of `points` points (--find's row adds up two).
void CheckBits(const BerRequest& ber, std::uint64_t bits, std::uint64_t points, std::size_t lineNumber) {
  const auto frame = static_cast<std::uint64_t>(ber.frameBits);
  const std::string counted = std::to_string(bits) + " bits";
  if (bits % frame != 0) FailOnLine(lineNumber, counted + ", not whole frames of " + std::to_string(frame));
  // Only a fixed budget on a single point tells the exact count. A row that adds up two points, or
  // a sweep without fixed bits, is held to the upper limit below alone.
  if (ber.bits && points == 1 && bits != FixedBits(ber))
    FailOnLine(lineNumber, counted + ", where the sweep line gives a point " + std::to_string(FixedBits(ber)));
  // The budget is rounded up to whole frames and is at least one frame. With frames of 4096 bits,
  // a budget of 10000 becomes (10000 + 4095) / 4096 = 3 frames, or 12288 bits.
  const std::uint64_t budget = std::max(frame, (PointBitBudget(ber) + frame - 1) / frame * frame);
  // For a row of two points this limits their average, as the row holds only the sum.
  if (bits / points > budget)
    FailOnLine(lineNumber, counted + ", more than the sweep line's budget of " + std::to_string(budget) + " a point");
}

void CheckAtMost(std::uint64_t some, std::string_view what, std::uint64_t limit, std::string_view of,
                 std::size_t lineNumber) {
  // Reaching the limit is allowed: a row may have as many errors as bits.
  if (some > limit)
    FailOnLine(lineNumber,
               std::to_string(some) + " " + std::string(what) + " in " + std::to_string(limit) + " " + std::string(of));
}

// A row's detector is one the sweep line names; a sweep without detectors has rows without one.
void CheckDetector(const TDensityBerRequest& density, const std::string& detector, std::size_t lineNumber) {
  std::string named;
  for (const TDetectorChoice& choice : density.detectors) {
    if (choice.Text() == detector) return;
    // The names passed over are gathered for the message, as in "npml:2,npml:3".
    named.append(named.empty() ? "" : ",").append(choice.Text());
  }
  if (density.detectors.empty() && detector.empty()) return;
  FailOnLine(lineNumber, "detector " + QuotedForMessage(detector) + ", where the sweep line names " +
                             (named.empty() ? std::string("none") : named));
}

void CheckPlace(const TTableSweep& sweep, const TRecordingPlace& place, std::size_t lineNumber) {
  const TDensityBerRequest& density = sweep.density;
  // This test must stay first, since the lines after it read the shape through density.channel.
  if (!density.channel) FailOnLine(lineNumber, "a recording channel's row in the ideal channel's table");
  if (place.shape != density.channel->shape)
    FailOnLine(lineNumber, "channel " + std::string(ShapeName(place.shape)) + ", where the sweep line says " +
                               std::string(ShapeName(density.channel->shape)));
  if (place.taps != density.taps)
    FailOnLine(lineNumber,
               std::to_string(place.taps) + " taps, where the sweep line says " + std::to_string(density.taps));
  // The jitters are compared exactly, without a tolerance, so the row and the sweep line must give
  // the very same number.
  if (place.jitter != density.jitter)
    FailOnLine(lineNumber, "jitter " + ShortestDecimal(place.jitter) + ", where the sweep line says " +
                               ShortestDecimal(density.jitter));
  CheckDetector(density, place.detector, lineNumber);
}

// Every field as the writer prints it from the row's counts: the first that differs, named by its column.
template <class Row>
void CheckPrintedAsWritten(const TSweepColumns<Row>& columns, const Row& row, std::string_view line,
                           std::size_t lineNumber) {
  std::string written;
  try {
    written = columns.line(row);
  } catch (const std::exception& e) {
    // A row without error events designs its equaliser to bound its rate; a design that fails is the row's.
    FailOnLine(lineNumber, e.what());
  }
  // The writer ends its line with a line end, while the line held is passed without one.
  written.pop_back();
  if (written == line) return;
  const std::vector<std::string_view> names = SplitCsvFields(columns.header), held = SplitCsvFields(line),
                                      expected = SplitCsvFields(written);
  // The walk stops at the shortest of the three lists, so a row with too few or too many fields is
  // never read past its end; if the fields they share agree, it falls to the general message
  // below.
  for (std::size_t i = 0; i < names.size() && i < held.size() && i < expected.size(); ++i)
    if (held[i] != expected[i])
      FailOnLine(lineNumber, std::string(names[i]) + " " + QuotedForMessage(held[i]) + ", where its counts give " +
                                 QuotedForMessage(expected[i]));
  FailOnLine(lineNumber, "not the row its counts give");
}

}  // namespace

TTableSweep ReadTableSweep(std::string_view firstLine, std::string_view sweepLine) {
  TTableSweep sweep;
  // The version is dropped before the tags are compared, so tables written by different builds are
  // read alike.
  firstLine = WithoutVersion(firstLine);
  // The shard tag begins with the whole sweep's tag, so the longer one is tried first and the
  // shorter must match the entire line.
  if (firstLine.starts_with(kShardTag)) {
    if (!SetShard(sweep.ber, firstLine.substr(kShardTag.size())).empty())
      throw std::runtime_error("line 1: not a shard of e2pr4sim ber (no '# e2pr4sim ber shard I/N')");
  } else if (firstLine != kWholeSweepTag) {
    throw std::runtime_error("line 1: not a table of e2pr4sim ber (no '# e2pr4sim ber')");
  }
  if (!sweepLine.starts_with(kSweepTag)) throw std::runtime_error("line 2: no '# sweep ...' line");
  std::string_view rest = sweepLine.substr(kSweepTag.size());
  while (!rest.empty()) {
    const std::string_view token = rest.substr(0, rest.find(' '));
    // The extra character is the space after the token. The last token has none, and the minimum
    // keeps the prefix from running past the end of the view. Two spaces in a row leave an empty
    // token, which is refused for having no '='.
    rest.remove_prefix(std::min(rest.size(), token.size() + 1));
    const std::size_t equals = token.find('=');
    const std::string wrong = equals == std::string_view::npos
                                  ? "no value in " + QuotedForMessage(token)
                                  : SetSweepValue(token.substr(0, equals), token.substr(equals + 1), sweep);
    if (!wrong.empty()) throw std::runtime_error("line 2: the sweep line cannot be read: " + wrong);
  }
  // The sweep is written out again and must give the same text. This catches a line whose values
  // can each be read but which the program would order or spell otherwise.
  if (Identity(sweep) != sweepLine.substr(kSweepTag.size()))
    throw std::runtime_error("line 2: not a sweep line the program writes (it would say '" + Identity(sweep) + "')");
  return sweep;
}

void CheckSweepRow(const TTableSweep& sweep, const TSweepColumns<TSweepRow>& columns, const TSweepRow& row,
                   std::string_view line, std::size_t lineNumber) {
  // Place comes before counts, so a row from another kind of table is blamed for that and not for
  // its figures. The count limits form a chain: events within bit errors, bit errors within bits.
  // The text comparison comes last, when the counts it prints from have passed.
  if (row.recording) CheckPlace(sweep, *row.recording, lineNumber);
  else if (sweep.density.channel) FailOnLine(lineNumber, "an ideal channel's row in a recording channel's table");
  else CheckIdealTarget(sweep, row, lineNumber);
  const TPointCounts& counts = row.counts;
  CheckBits(sweep.ber, counts.bits, 1, lineNumber);
  CheckAtMost(counts.bitErrors, "bit errors", counts.bits, "bits", lineNumber);
  CheckAtMost(counts.errorEvents, "error events", counts.bitErrors, "bit errors", lineNumber);
  CheckAtMost(counts.thresholdErrors, "threshold errors", counts.bits, "bits", lineNumber);
  CheckAtMost(UserBitErrors(row), "user-bit errors", counts.bits, "bits", lineNumber);
  CheckPrintedAsWritten(columns, row, line, lineNumber);
}

void CheckSweepRow(const TTableSweep& sweep, const TSweepColumns<TDensityFindRow>& columns, const TDensityFindRow& row,
                   std::string_view line, std::size_t lineNumber) {
  CheckPlace(sweep, row.place, lineNumber);
  // The first half of the test guards the second: the BER sought is read only when the sweep line
  // names one.
  if (!sweep.density.findBer || row.ber != *sweep.density.findBer)
    FailOnLine(lineNumber, "BER " + ShortestDecimal(row.ber) + ", where the sweep line seeks " +
                               (sweep.density.findBer ? ShortestDecimal(*sweep.density.findBer) : "none"));
  // The row adds up two measured points, so its bits may reach twice the budget of one; it has no
  // error counts to check here.
  CheckBits(sweep.ber, row.bits, 2, lineNumber);
  CheckPrintedAsWritten(columns, row, line, lineNumber);
}
