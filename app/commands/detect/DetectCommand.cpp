/*
 * Takes detect from its options to its printed bits. The option handlers write into
 * commandLine.Detect, ConcludeDetect adds the file name and a default target and has the whole
 * request checked, and RunDetect then reads the samples, has DetectorInputOf make detector inputs
 * of them, runs the detector and prints. Rules that span several options wait for ConcludeDetect,
 * so different options can come in any order.
 */
#include "app/commands/detect/DetectCommand.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "app/commands/detect/DetectInput.h"
#include "app/commands/detect/SampleReader.h"
#include "app/text/BitText.h"
#include "app/text/NumberText.h"
#include "channel/detectors/Detection.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/simulator/ChannelModel.h"
#include "messages/MessageText.h"

namespace {

using FileCloser = int (*)(std::FILE*);

// Standard input is left open for the caller; a named file is closed by the unique_ptr, also when
// ReadSamples throws.
std::vector<double> ReadRequestedSamples(const DetectRequest& request, std::FILE* standardInput) {
  if (!request.file || *request.file == "-") return ReadSamples(standardInput);
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(request.file->c_str(), "rb"), &std::fclose);
  if (!file) throw SampleInputError("cannot read " + QuotedForMessage(*request.file) + ": " + std::strerror(errno));
  try {
    return ReadSamples(file.get());
  } catch (const SampleInputError& e) {
    // The reader knows no file name, so it is put in front here; errors on standard input go out
    // without one.
    throw SampleInputError(EscapedForMessage(*request.file) + ": " + e.what());
  }
}

void DetectUnterminated(TCommandLine& commandLine, std::string_view) { commandLine.Detect.terminated = false; }

void DetectWith(TCommandLine& commandLine, std::string_view value) {
  try {
    // The parsed choice is dropped: the call only refuses a bad name while the option is being
    // read. DetectorChoiceOf parses the stored text again.
    ParseDetectorChoice(value);
    commandLine.Detect.detector = std::string(value);
  } catch (const std::invalid_argument& e) {
    RefuseIfWrong(commandLine, std::string("--detector: ") + e.what());
  }
}

void DetectSoft(TCommandLine& commandLine, std::string_view) { commandLine.Detect.soft = true; }

// A value of the samples' channel, read by one of the equalizer's readers into the detect request.
template <std::string (*Reader)(TEqualizerRequest&, std::string_view), bool DetectRequest::*Given = nullptr>
void ApplyChannel(TCommandLine& commandLine, std::string_view value) {
  // The channel settings hold a value whether or not the option came, so this flag is how
  // CheckDetectRequest learns that it did.
  if constexpr (Given != nullptr) commandLine.Detect.*Given = true;
  RefuseIfWrong(commandLine, Reader(commandLine.Detect.channel, value));
}

// --channel ideal names what detect reads without it: the ideal channel's samples, the detector's input.
std::string SetDetectChannel(TEqualizerRequest& request, std::string_view text) {
  if (text != "ideal") return SetEqualizerChannel(request, text);
  // Clearing the channel lets a later ideal undo an earlier --channel; the empty string reports
  // success.
  request.channel.reset();
  return {};
}

// A Given member marks an option whose presence CheckDetectRequest must know. --target and
// --channel need none, as an empty target list or an unset channel already tells.
constexpr std::array kDetectOptions{
    TOptionSpec{"--unterminated", "", "",
                "every sample is data, the path may end in any state (default: the last 4 are the tail)",
                DetectUnterminated},
    TOptionSpec{"--target", "", "T",
                "the samples are the detector's input on the trellis of pr4, epr4, e2pr4 (default), pr2, pr1221, or "
                "with --channel gpr[:L] (L 2 to 5); the last m are the tail",
                ApplyChannel<SetEqualizerTarget>},
    TOptionSpec{"--channel", "", "SHAPE:DS",
                "the samples are the read-back of lorentz:DS, tanh:DS or erf:DS (DS in (0, 10]) from the first "
                "sample the equaliser reads, equalised toward the target before detection (needs --snr); "
                "ideal (default): the detector's input itself",
                ApplyChannel<SetDetectChannel>},
    TOptionSpec{"--snr", "", "DB",
                "with --channel: the SNR_p the equaliser is designed for; without, for bcjr: the SNR_det; -50 to 200",
                ApplyChannel<SetEqualizerSnr, &DetectRequest::snrGiven>},
    TOptionSpec{"--taps", "", "N", "with --channel: the equaliser's taps, 1 to 63 (default 15)",
                ApplyChannel<SetEqualizerTaps, &DetectRequest::tapsGiven>},
    TOptionSpec{"--jitter", "", "SJ", "with --channel: the transition jitter sigma_j/T, 0 to 1 (default 0)",
                ApplyChannel<SetEqualizerJitter, &DetectRequest::jitterGiven>},
    TOptionSpec{"--detector", "", "D",
                "the detector: viterbi (default), threshold (e2pr4), or bcjr, bcjr:logmap (soft output; needs --snr, "
                "without --channel the SNR_det on the target's levels)",
                DetectWith},
    TOptionSpec{"--soft", "", "",
                "a third line, Soft:, with each data bit's LLR ln P(c=1)/P(c=0) (the detector: bcjr unless named)",
                DetectSoft},
};

void ConcludeDetect(TCommandLine& commandLine, const std::vector<std::string>& arguments) {
  commandLine.Action = TCommandLine::TAction::Detect;
  if (!arguments.empty()) commandLine.Detect.file = arguments.front();
  TEqualizerRequest& channel = commandLine.Detect.channel;
  // EqualizerSettingsOf takes target.front(), so a channel needs a target in the list. Without a
  // channel the list may stay empty, and DetectorInputOf falls back on E2PR4 itself.
  if (channel.channel && channel.target.empty()) SetEqualizerTarget(channel, "e2pr4");
  RefuseIfWrong(commandLine, CheckDetectRequest(commandLine.Detect));
}

int RunDetectCommand(const TCommandLine& commandLine, const TCommandStreams& streams) {
  return RunDetect(commandLine.Detect, streams.in, streams.out, streams.err);
}

constexpr TCommandSpec kDetectCommand{
    "detect",
    "[FILE]",
    "read noisy samples from FILE (or standard input) and print the bits a Viterbi detector finds",
    0,
    1,
    kDetectOptions,
    ConcludeDetect,
    RunDetectCommand};

// The bits as 0/1 characters after the label, written in pieces so that no copy of the line is kept.
template <typename BitAt>
void PrintBits(std::ostream& out, const char* label, std::size_t count, BitAt bitAt) {
  // A piece holds up to 65536 characters: 70000 bits go out as 65536 and then 4464. A count of 0
  // leaves the label and the line end.
  out << label;
  std::string piece;
  for (std::size_t start = 0; start < count; start += 1 << 16) {
    piece.clear();
    for (std::size_t k = start; k < std::min(count, start + (1 << 16)); ++k) piece.push_back(BitCharacter(bitAt(k)));
    out << piece;
  }
  out << '\n';
}

// The values in their shortest decimals after "Soft: ", one space between two, written in pieces.
void PrintSoftValues(std::ostream& out, std::span<const double> values) {
  out << "Soft: ";
  for (std::size_t start = 0; start < values.size(); start += 1 << 12) {
    // One call formats up to 4096 values, so the space between the last value of a piece and the
    // first of the next is added here.
    if (start > 0) out << ' ';
    out << ShortestDecimals(values.subspan(start, std::min<std::size_t>(values.size() - start, 1 << 12)));
  }
  out << '\n';
}

}  // namespace

// Printing starts after detection has succeeded, so bad samples or a failed design leave out
// untouched. With a kPrecoderDelay of 4, the precoded bits 1 0 0 0 1 give the user bits 1 0 0 0 0,
// the last being 1 xor 1.
int RunDetect(const DetectRequest& request, std::FILE* standardInput, std::ostream& out, std::ostream& err) {
  const TTermination termination = request.terminated ? TTermination::Terminated : TTermination::Unterminated;
  std::vector<std::uint8_t> precoded;
  std::vector<double> soft;
  try {
    // The samples are let go once detected.
    const TDetectInput input = DetectorInputOf(request, ReadRequestedSamples(request, standardInput), termination);
    // The tail inputs get no output bit: 10 samples at m = 4 give 6 bits. DetectorInputOf has
    // refused fewer than m + 1 samples, so the subtraction below cannot wrap.
    const std::size_t tail = termination == TTermination::Terminated ? input.target.Memory() : 0;
    precoded.assign(input.samples.size() - tail, 0);
    const std::unique_ptr<TDetector> detector =
        BuildDetector(DetectorChoiceOf(request), {input.target, 0, {}, input.noise});
    // --soft alone picks bcjr, so this stops a detector that was named and has no soft output,
    // before Detect is handed the soft array.
    if (request.soft && !detector->GivesSoftValues())
      throw std::invalid_argument("--soft needs a detector with soft output, such as bcjr");
    soft.assign(request.soft ? precoded.size() : 0, 0.0);
    detector->Detect({input.samples, precoded, soft}, termination);
  } catch (const SampleInputError& e) {
    // SampleInputError derives from std::runtime_error, so its handler must stand before the
    // general one. File names and tokens were quoted or escaped when its message was built, so it
    // is not escaped a second time.
    err << "e2pr4sim: detect: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {  // an equaliser it cannot design
    err << "e2pr4sim: detect: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  errno = 0;  // what a failed write leaves here names its cause
  // The user bits a[k] = b[k] xor b[k - kPrecoderDelay], the precoded bits starting from zeros.
  PrintBits(out, "Raw Data: ", precoded.size(),
            [&](std::size_t k) { return precoded[k] ^ (k >= kPrecoderDelay ? precoded[k - kPrecoderDelay] : 0); });
  PrintBits(out, "Precoder: ", precoded.size(), [&](std::size_t k) { return precoded[k]; });
  if (request.soft) PrintSoftValues(out, soft);
  // Buffered text may fail only when it is written out, so the flush has to come before the
  // stream's state is tested.
  out.flush();
  if (out) return 0;
  // A full disk or a closed pipe: say why, as every other failure does.
  err << "e2pr4sim: detect: cannot write the bits to standard output"
      << (errno ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
  return 1;
}

const TCommandSpec& DetectCommandSpec() { return kDetectCommand; }
