/*
 * Measures an LDPC code's frame and bit error rates on the AWGN channel and prints them as CSV.
 * The option handlers fill the line's TCodingRequest, some of them by way of ber's own value
 * readers. RunCodedBer then loads the code once, simulates the Eb/N0 points one after another and
 * prints a row after each, so finished points are already out while later ones run.
 */
#include "app/commands/coding/CodedBerCommand.h"

#include <array>
#include <charconv>
#include <ostream>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/coding/CodeSource.h"
#include "app/text/NumberText.h"
#include "channel/coding/AwgnPoint.h"
#include "messages/MessageText.h"

namespace {

// Makes an option handler out of a decoder value reader. The reader is a template argument, so
// each instance is a plain function with the signature that TOptionSpec::Apply needs.
template <std::string (*Reader)(std::string_view, TDecoderSettings&)>
void ApplyDecoder(TCommandLine& commandLine, std::string_view value) {
  RefuseIfWrong(commandLine, Reader(value, commandLine.Coding.decoder));
}

void SetCode(TCommandLine& commandLine, std::string_view value) { commandLine.Coding.code = std::string(value); }
void SetStop(TCommandLine& commandLine, std::string_view) { commandLine.Coding.decoder.stopWhenValid = true; }
void SetAllZero(TCommandLine& commandLine, std::string_view) { commandLine.Coding.allZero = true; }

// Lets ber's range reader do the parsing on a temporary request, of which only the range is kept.
// The copy is made for a wrong value too, but the line is a refusal by then.
void SetEbN0(TCommandLine& commandLine, std::string_view value) {
  BerRequest reader;
  RefuseIfWrong(commandLine, SetSnrRange(reader, value));
  commandLine.Coding.ebN0 = reader.snr;
}

// The inner call is not recursion: its first argument is a BerRequest, and that type is what leads
// the compiler to ber's reader although this function hides the name. SetThreads works the same
// way.
void SetSeed(TCommandLine& commandLine, std::string_view value) {
  BerRequest reader;
  RefuseIfWrong(commandLine, SetSeed(reader, value));
  commandLine.Coding.seed = reader.seed;
}

void SetThreads(TCommandLine& commandLine, std::string_view value) {
  BerRequest reader;
  RefuseIfWrong(commandLine, SetThreads(reader, value));
  commandLine.Coding.threads = reader.threads;
}

// A count from 1 to 2^40.
template <std::uint64_t TCodingRequest::*kField>
void SetCount(TCommandLine& commandLine, std::string_view value) {
  std::uint64_t count = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
  // from_chars stops at the first character it cannot use, so end must reach the end of the value:
  // "1e6" reads as 1 and is refused. An empty value, a sign and a number beyond 64 bits are
  // refused as well.
  if (error != std::errc() || end != value.data() + value.size() || count < 1 || count > (std::uint64_t{1} << 40))
    return RefuseCommandLine(commandLine,
                             "a frame count is a whole number from 1 to 2^40, not " + QuotedForMessage(value));
  // The member pointer picks the field, so one body serves both --frame-errors and --max-frames.
  commandLine.Coding.*kField = count;
}

constexpr std::array kCodedBerOptions{
    TOptionSpec{"--code", "", "CODE",
                "802.16e:1/2:N, 802.16e:5/6:N (N = 576 ... 2304 in steps of 96), 802.11n:5/6:648, or FILE.alist",
                SetCode},
    TOptionSpec{"--decoder", "", "RULE",
                "spa, nms:ALPHA (0 < ALPHA <= 1) or oms:BETA (0 <= BETA <= 10) (default nms:0.75)",
                ApplyDecoder<ReadDecoderRule>},
    TOptionSpec{"--schedule", "", "NAME", "flooding or layered (default layered)", ApplyDecoder<ReadSchedule>},
    TOptionSpec{"--iterations", "", "N", "the iteration budget, 1 ... 999999 (default 10)",
                ApplyDecoder<ReadIterations>},
    TOptionSpec{"--stop", "", "", "end a frame's decoding once its syndrome is zero", SetStop},
    TOptionSpec{"--snr", "", "EBN0[:TO:STEP]", "Eb/N0 in dB (default 2)", SetEbN0},
    TOptionSpec{"--frame-errors", "", "N", "run a point until this many frame errors (default 100) ...",
                SetCount<&TCodingRequest::minFrameErrors>},
    TOptionSpec{"--max-frames", "", "N", "... or this many frames (default 1000000)",
                SetCount<&TCodingRequest::maxFrames>},
    TOptionSpec{"--all-zero", "", "", "send the all-zero codeword instead of random data", SetAllZero},
    TOptionSpec{"--seed", "", "N", "the seed of the data and the noise (default 1)", SetSeed},
    TOptionSpec{"--threads", "", "N", "threads (default: one for each core); the counts do not depend on it",
                SetThreads},
};

// Sets the action before the check, since a refusal has to be the last to write it.
void ConcludeCodedBer(TCommandLine& commandLine, const std::vector<std::string>&) {
  commandLine.Action = TCommandLine::TAction::Code;
  if (commandLine.Coding.code.empty())
    RefuseCommandLine(commandLine, "code-ber needs --code NAME or --code FILE.alist");
}

// The fields follow the column order of the header in RunCodedBer; the two must change together.
std::string Row(const TLdpcCode& code, const TCodingRequest& request, long milliDb, const TAwgnCounts& counts) {
  // The rate comes from the counts, as counted bits per frame over the code length: 28800 bits in
  // 100 frames at n = 576 give 288 / 576 = 0.5. It needs at least one frame, as do the ratios
  // below.
  const double rate = static_cast<double>(counts.bits) / static_cast<double>(counts.frames) / code.h.n;
  const TFerInterval interval = FerInterval95(counts);
  const auto ratio = [](std::uint64_t a, std::uint64_t b) {
    return ShortestDecimal(static_cast<double>(a) / static_cast<double>(b));
  };
  return MilliDbText(milliDb) + "," + code.name + "," + ShortestDecimal(rate) + "," + DecoderRuleName(request.decoder) +
         "," + ScheduleName(request.decoder.schedule) + "," + std::to_string(request.decoder.iterations) + "," +
         std::to_string(counts.frames) + "," + std::to_string(counts.errorEvents) + "," +
         ratio(counts.errorEvents, counts.frames) + "," + ShortestDecimal(interval.low) + "," +
         ShortestDecimal(interval.high) + "," + std::to_string(counts.bits) + "," + std::to_string(counts.bitErrors) +
         "," + ratio(counts.bitErrors, counts.bits) + "," + ShortestDecimal(counts.MeanIterations()) + "\n";
}

int RunCodedBer(const TCommandLine& commandLine, const TCommandStreams& streams) {
  const TCodingRequest& request = commandLine.Coding;
  try {
    // Comes before the header, so a code that cannot be loaded leaves standard output empty.
    const TLdpcCode code = LoadCode(request.code);
    streams.out << "snr_db,code,rate,decoder,schedule,iterations,frames,frame_errors,fer,fer_low,fer_high,bits,"
                   "bit_errors,ber,mean_iterations\n"
                << std::flush;
    for (const long milliDb : SnrPointsMilliDb(request.ebN0)) {
      // Fresh settings for each point, with the same seed at every Eb/N0.
      TAwgnPointSettings settings;
      settings.decoder = request.decoder;
      settings.ebN0MilliDb = milliDb;
      settings.seed = request.seed;
      settings.allZero = request.allZero;
      settings.maxFrames = request.maxFrames;
      settings.minFrameErrors = request.minFrameErrors;
      settings.threads = static_cast<int>(request.threads);
      streams.out << Row(code, request, milliDb, RunAwgnPoint(code, settings)) << std::flush;
    }
  } catch (const TCodeSourceError& error) {
    streams.err << "e2pr4sim: " << error.what() << '\n' << std::flush;
    return 2;
  }
  // A stream's error state persists, so this one check after the loop covers the header and all
  // rows.
  if (streams.out) return 0;
  streams.err << "e2pr4sim: cannot write to standard output\n";
  return 1;
}

constexpr TCommandSpec kCodedBerCommand{"code-ber",
                                        "",
                                        "an LDPC code's frame- and bit-error rates on the AWGN channel, as CSV",
                                        0,
                                        0,
                                        kCodedBerOptions,
                                        ConcludeCodedBer,
                                        RunCodedBer};

}  // namespace

const TCommandSpec& CodedBerCommandSpec() { return kCodedBerCommand; }
