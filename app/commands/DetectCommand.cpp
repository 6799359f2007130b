/*
 * Reads noisy samples, runs the Viterbi detector over them and prints the result twice, as user
 * bits and as precoded bits. The command table ties parsing to running: its handlers fill
 * commandLine.Detect, which RunDetectCommand passes to RunDetect with the streams. Unusable input
 * travels as a SampleInputError from the reading or the count check to one catch in RunDetect,
 * which prints a line and returns 1. Output failures are looked for once, after both lines are
 * written.
 */
#include "app/commands/DetectCommand.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "app/commands/SampleReader.h"
#include "app/text/BitText.h"
#include "channel/ChannelModel.h"
#include "channel/Detection.h"
#include "messages/MessageText.h"

namespace {

using FileCloser = int (*)(std::FILE*);

std::vector<double> ReadRequestedSamples(const DetectRequest& request, std::FILE* standardInput) {
  if (!request.file || *request.file == "-") return ReadSamples(standardInput);
  // The pointer closes the file on every way out, also when ReadSamples throws. It does not call
  // fclose for a null pointer, so a failed open needs no special care.
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(request.file->c_str(), "rb"), &std::fclose);
  if (!file) throw SampleInputError("cannot read " + QuotedForMessage(*request.file) + ": " + std::strerror(errno));
  try {
    return ReadSamples(file.get());
  } catch (const SampleInputError& e) {
    // Puts the file's name before the reader's message. Errors from standard input pass through
    // without a name.
    throw SampleInputError(EscapedForMessage(*request.file) + ": " + e.what());
  }
}

// The termination test comes first, so its message, which also mentions --unterminated, is the one
// for short terminated input. With a tail of 4, 4 samples leave no data and are refused, while 5
// leave one and pass. The last test catches empty unterminated input.
void CheckSampleCount(std::size_t count, TTermination termination) {
  if (termination == TTermination::Terminated && DataSampleCount(count, termination) < 1)
    throw SampleInputError(std::to_string(count) + " samples: a terminated input needs at least " +
                           std::to_string(kTailSamples + 1) + ", the last " + std::to_string(kTailSamples) +
                           " being the tail (--unterminated takes any number from 1)");
  if (count == 0) throw SampleInputError("no samples");
}

void DetectUnterminated(TCommandLine& commandLine, std::string_view) { commandLine.Detect.terminated = false; }

constexpr std::array kDetectOptions{
    TOptionSpec{"--unterminated", "", "",
                "every sample is data, the path may end in any state (default: the last 4 are the tail)",
                DetectUnterminated},
};

void ConcludeDetect(TCommandLine& commandLine, const std::vector<std::string>& arguments) {
  commandLine.Action = TCommandLine::TAction::Detect;
  // Without an argument the file stays unset, which ReadRequestedSamples takes as standard input,
  // as it does "-".
  if (!arguments.empty()) commandLine.Detect.file = arguments.front();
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
  out << label;
  std::string piece;
  // Each piece holds up to 65536 characters: 100000 bits go out as 65536 and then 34464. Clearing
  // the string instead of making a new one lets its memory be reused.
  for (std::size_t start = 0; start < count; start += 1 << 16) {
    piece.clear();
    for (std::size_t k = start; k < std::min(count, start + (1 << 16)); ++k) piece.push_back(BitCharacter(bitAt(k)));
    out << piece;
  }
  out << '\n';
}

}  // namespace

int RunDetect(const DetectRequest& request, std::FILE* standardInput, std::ostream& out, std::ostream& err) {
  const TTermination termination = request.terminated ? TTermination::Terminated : TTermination::Unterminated;
  // Declared outside the try so that the bits outlive the samples, whose vector is freed at the
  // end of that block, before printing starts.
  std::vector<std::uint8_t> precoded;
  try {
    // The samples are let go once detected.
    const std::vector<double> samples = ReadRequestedSamples(request, standardInput);
    CheckSampleCount(samples.size(), termination);
    // Needs the count check above to have passed. Exceptions other than SampleInputError are not
    // caught here and go on to the caller.
    precoded = DetectViterbi(samples, termination);
  } catch (const SampleInputError& e) {
    err << "e2pr4sim: detect: " << e.what() << '\n';
    return 1;
  }
  errno = 0;  // what a failed write leaves here names its cause
  // The user bits a[k] = b[k] xor b[k - kPrecoderDelay], the precoded bits starting from zeros.
  PrintBits(out, "Raw Data: ", precoded.size(),
            [&](std::size_t k) { return precoded[k] ^ (k >= kPrecoderDelay ? precoded[k - kPrecoderDelay] : 0); });
  // Reads the same vector unchanged, so both lines have the same length and their bits match
  // position by position.
  PrintBits(out, "Precoder: ", precoded.size(), [&](std::size_t k) { return precoded[k]; });
  // Buffered text may not have been written yet. Flushing before the stream is tested lets a late
  // write failure show in the exit status.
  out.flush();
  if (out) return 0;
  // A full disk or a closed pipe: say why, as every other failure does.
  err << "e2pr4sim: detect: cannot write the bits to standard output"
      << (errno ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
  return 1;
}

const TCommandSpec& DetectCommandSpec() { return kDetectCommand; }
