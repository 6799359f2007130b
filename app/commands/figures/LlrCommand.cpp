/*
 * Carries out the llr command, from the texts of its options to the figure and the summary. The
 * SetLlr functions each read one value into the TLlrRequest and return an empty string, or the
 * message that refuses it; several pass the work to the readers of equalizer and ber, so that the
 * same option reads alike in all of them. CheckLlrRequest has to pass before the rest is used,
 * because LlrSettingsName and LlrSummaryText take the channel and the first target without testing
 * for them. RunLlr then collects the soft values, draws them, prints the summary and commits the
 * figure.
 */
#include "app/commands/figures/LlrCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>

#include "app/commands/figures/BerPlot.h"
#include "app/commands/figures/LlrFigure.h"
#include "app/commands/sweeps/BerOutputFile.h"
#include "app/text/NumberText.h"
#include "channel/ber/LlrCalibration.h"
#include "channel/detectors/DetectorTable.h"
#include "messages/MessageText.h"

namespace {

constexpr double kWidestBin = 16;

std::string Line(std::string_view name, const std::string& value) { return std::string(name) + ": " + value + "\n"; }

// Six significant digits: a measured figure, not a setting to read back.
std::string Figure(double value) {
  // The longest result of %.6g, such as -1.23457e-308, fits easily in 32 characters, and
  // infinities and NaN print as short words.
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

std::string SetLlrChannel(TLlrRequest& request, std::string_view text) {
  return SetEqualizerChannel(request.channel, text);
}

std::string SetLlrTarget(TLlrRequest& request, std::string_view text) {
  return SetEqualizerTarget(request.channel, text);
}

std::string SetLlrTaps(TLlrRequest& request, std::string_view text) { return SetEqualizerTaps(request.channel, text); }

std::string SetLlrSnr(TLlrRequest& request, std::string_view text) {
  std::string error = SetEqualizerSnr(request.channel, text);
  // CheckLlrRequest tests this flag and not the number to learn whether an SNR was given. Once set
  // it stays set, even if a later --snr is refused.
  request.snrGiven = request.snrGiven || error.empty();
  return error;
}

std::string SetLlrJitter(TLlrRequest& request, std::string_view text) {
  return SetEqualizerJitter(request.channel, text);
}

std::string SetLlrDetector(TLlrRequest& request, std::string_view text) {
  // Parsed into a local first, so that a refused text leaves the request's detector as it was.
  // Exceptions other than std::invalid_argument pass through to the caller.
  TDetectorChoice choice;
  try {
    choice = ParseDetectorChoice(text);
  } catch (const std::invalid_argument& e) {
    return "--detector: " + std::string(e.what());
  }
  // A text can name a known detector and still be of no use here: the histograms and the
  // calibration need LLRs, which a detector with hard decisions does not give.
  if (!DetectorNamed(choice.row).softOutput)
    return "--detector needs a detector with soft output, such as bcjr, not " + QuotedForMessage(text);
  request.detector = choice;
  return {};
}

std::string SetLlrBits(TLlrRequest& request, std::string_view text) { return SetBitBudget(request.run, text); }

std::string SetLlrSeed(TLlrRequest& request, std::string_view text) { return SetSeed(request.run, text); }

std::string SetLlrThreads(TLlrRequest& request, std::string_view text) { return SetThreads(request.run, text); }

std::string SetLlrBin(TLlrRequest& request, std::string_view text) {
  double width = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), width);
  // The width in bins of the histogram, which has to be whole because calibration bins are made by
  // joining those. 0.375 / 0.125 = 3 is taken, 0.3 / 0.125 = 2.4 is refused.
  const double fineBins = width / kLlrBinWidth;
  // The end has to be the text's end, or "1x" would read as 1. The range is written as a negated
  // "inside" so that NaN, which from_chars accepts and which fails every comparison, is refused
  // too.
  if (error != std::errc() || end != text.data() + text.size() || !(width >= kLlrBinWidth && width <= kWidestBin) ||
      fineBins != std::floor(fineBins))
    return "--bin needs a width of |LLR| from 0.125 to 16 in steps of 0.125, not " + QuotedForMessage(text);
  request.binWidth = width;
  return {};
}

std::string SetLlrOut(TLlrRequest& request, std::string_view text) {
  // Borrows ber's reader of --plot, with a request made for this call alone, so that both commands
  // take the same file names. Its messages open with the other option's name, six characters long,
  // which is replaced.
  BerRequest scratch;
  std::string error = SetPlotFile(scratch, text);
  if (error.starts_with("--plot")) error.replace(0, 6, "--out");
  if (error.empty()) request.outFile = scratch.plotFile;
  return error;
}

std::string CheckLlrRequest(const TLlrRequest& request) {
  if (!request.channel.channel || request.channel.target.empty() || !request.snrGiven || request.outFile.empty())
    return "llr needs --channel lorentz:DS, tanh:DS or erf:DS, --target, --snr and --out";
  return {};
}

TPointSettings LlrPointSettings(const TLlrRequest& request) {
  TPointSettings settings;
  settings.recording = EqualizerSettingsOf(request.channel);
  settings.detector = request.detector;
  settings.snrMilliDb = request.channel.snrMilliDb;
  settings.seed = request.run.seed;
  settings.frameBits = request.run.frameBits;
  settings.maxBits = PointBitBudget(request.run);
  settings.threads = static_cast<int>(request.run.threads);
  return settings;
}

// Needs a request that CheckLlrRequest has passed: the channel is dereferenced and the first
// target taken unasked. Of the density range just the lower end is named, as llr runs a single
// point.
std::string LlrSettingsName(const TLlrRequest& request) {
  const TDensityRange& channel = *request.channel.channel;
  return std::string(ShapeName(channel.shape)) + ":" + MilliDbText(channel.fromMilli) + ", " +
         request.channel.target.front().name + ", " + request.detector.Text() + ", SNR_p " +
         MilliDbText(request.channel.snrMilliDb) + " dB";
}

std::string LlrSummaryText(const TLlrRequest& request, const TSoftValueCounts& counts) {
  const TDensityRange& channel = *request.channel.channel;
  // As a double, so that the rates below do not truncate: 25 sign errors in 1,000,000 bits print
  // as 2.5e-05.
  const auto bits = static_cast<double>(counts.bits);
  std::string text = Line("channel", std::string(ShapeName(channel.shape)) + ":" + MilliDbText(channel.fromMilli)) +
                     Line("target", request.channel.target.front().name) + Line("detector", request.detector.Text()) +
                     Line("snr_db", MilliDbText(request.channel.snrMilliDb)) +
                     Line("bits", std::to_string(counts.bits)) + Line("mean_abs_llr", Figure(counts.absLlrSum / bits)) +
                     Line("sign_errors", std::to_string(counts.llrSignErrors)) +
                     Line("sign_error_rate", Figure(static_cast<double>(counts.llrSignErrors) / bits)) +
                     "abs_llr_low,abs_llr_high,bits,sign_errors,measured,low_95,high_95,ideal\n";
  for (const TCalibrationBin& bin : CalibrationBins(counts.llr, request.binWidth))
    text += ShortestDecimal(bin.low) + "," + (std::isinf(bin.high) ? "inf" : ShortestDecimal(bin.high)) + "," +
            std::to_string(bin.bits) + "," + std::to_string(bin.signErrors) + "," + Figure(bin.measured) + "," +
            Figure(bin.interval.low) + "," + Figure(bin.interval.high) + "," + Figure(bin.ideal) + "\n";
  return text;
}

int RunLlr(const TLlrRequest& request, std::ostream& out, std::ostream& err) {
  try {
    // Made before the bits are run, so that an error thrown here ends the command before the long
    // part starts.
    BerOutputFile figure(request.outFile);
    const TSoftValueCounts counts = CollectSoftValues(LlrPointSettings(request));
    WriteLlrFigure(counts.llr, request.binWidth, LlrSettingsName(request), figure);
    ReleaseFontCaches();
    out << LlrSummaryText(request, counts) << std::flush;
    // The flush above pushes the text out, so that a failed write shows in the stream's state
    // here. Throwing skips Commit, and the figure is not committed without its summary.
    if (!out) throw FileWriteError("cannot write to standard output");
    figure.Commit();
  } catch (const std::exception& e) {
    err << "e2pr4sim: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}
