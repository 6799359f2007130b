/*
 * Reads samples from a file or standard input, detects the bits with DetectViterbi and prints them
 * as two lines. Reading, checking and detecting happen before anything is printed, so an input
 * error leaves the output empty. Such errors travel as SampleInputError to RunDetect, which turns
 * them into one line on err and status 1.
 */
#include "app/DetectCommand.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "app/MessageText.h"
#include "app/SampleReader.h"
#include "channel/Detection.h"

namespace {

using FileCloser = int (*)(std::FILE*);

std::vector<double> ReadRequestedSamples(const DetectRequest& request, std::FILE* standardInput) {
  // Without a file name, or with "-", the caller's stream is read and left open; a file opened
  // below is closed by its unique_ptr, also when reading throws.
  if (!request.file || *request.file == "-") return ReadSamples(standardInput);
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(request.file->c_str(), "rb"), &std::fclose);
  if (!file) throw SampleInputError("cannot read " + QuotedForMessage(*request.file) + ": " + std::strerror(errno));
  try {
    return ReadSamples(file.get());
  } catch (const SampleInputError& e) {
    // Adds the file name, which the reader does not know; errors on standard input go out without
    // one.
    throw SampleInputError(EscapedForMessage(*request.file) + ": " + e.what());
  }
}

void CheckSampleCount(std::size_t count, TTermination termination) {
  // Terminated input of 4 samples would be all tail, with nothing to detect; 5 leave one data
  // sample.
  if (termination == TTermination::Terminated && DataSampleCount(count, termination) < 1)
    throw SampleInputError(std::to_string(count) +
                           " samples: a terminated input needs at least 5, the last 4 being the tail "
                           "(--unterminated takes any number from 1)");
  if (count == 0) throw SampleInputError("no samples");
}

void PrintBits(std::ostream& out, const char* label, const std::vector<std::uint8_t>& bits) {
  std::string line(label);
  line.reserve(line.size() + bits.size() + 1);
  // Each bit must be 0 or 1 to give a digit, as '0' + 1 is '1'.
  for (const std::uint8_t bit : bits) line.push_back(static_cast<char>('0' + bit));
  line.push_back('\n');
  out << line;
}

}  // namespace

int RunDetect(const DetectRequest& request, std::FILE* standardInput, std::ostream& out, std::ostream& err) {
  const TTermination termination = request.terminated ? TTermination::Terminated : TTermination::Unterminated;
  std::vector<std::uint8_t> precoded;
  try {
    std::vector<double> samples = ReadRequestedSamples(request, standardInput);
    CheckSampleCount(samples.size(), termination);
    precoded = DetectViterbi(samples, termination);
  } catch (const SampleInputError& e) {
    err << "e2pr4sim: detect: " << e.what() << '\n';
    return 1;
  }
  // The detector yields precoded bits; the raw data are derived from them by undoing the
  // precoding.
  PrintBits(out, "Raw Data: ", UserBitsFromPrecoded(precoded));
  PrintBits(out, "Precoder: ", precoded);
  out.flush();
  return out ? 0 : 1;
}
