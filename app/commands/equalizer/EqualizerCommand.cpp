/*
 * Reads the equaliser's options into a request, designs the equaliser and reports it as name:
 * value lines, with an optional plot. The setters return an empty string on success and otherwise
 * the message to show; detect applies several of them to its own channel request.
 * EqualizerSettingsOf is the one place where the request's thousandths become the numbers the
 * design works with, and RunEqualizer and EqualizerText both go through it, so the printed sigma
 * is the one designed for.
 */
#include "app/commands/equalizer/EqualizerCommand.h"

#include <optional>
#include <ostream>

#include "app/commands/equalizer/PredictorText.h"
#include "app/commands/figures/BerPlot.h"
#include "app/commands/figures/EqualizerPlot.h"
#include "app/commands/sweeps/BerOutputFile.h"
#include "app/commands/sweeps/BerRequest.h"
#include "app/text/NumberText.h"
#include "channel/recording/PeakSnr.h"
#include "messages/MessageText.h"

namespace {

std::string NumberList(const std::vector<double>& values) {
  std::string text;
  // The text is empty before the first value alone, so that is where the comma is left out; an
  // empty list gives an empty string.
  for (const double value : values) text += (text.empty() ? "" : ", ") + ShortestDecimal(value);
  return text;
}

std::string Line(std::string_view name, const std::string& value) { return std::string(name) + ": " + value + "\n"; }

}  // namespace

std::string SetEqualizerChannel(TEqualizerRequest& request, std::string_view text) {
  return ReadChannel("--channel", text, false, request.channel);
}

std::string SetEqualizerTarget(TEqualizerRequest& request, std::string_view text) {
  return ReadTargets("--target", text, false, request.target);
}

std::string SetEqualizerTaps(TEqualizerRequest& request, std::string_view text) { return ReadTaps(text, request.taps); }

// Borrows the sweep's range reader on a scratch request, so refused text leaves the caller's
// request as it was. A colon would make it a range, and one point is needed here. 12.5 is stored
// as 12500.
std::string SetEqualizerSnr(TEqualizerRequest& request, std::string_view text) {
  BerRequest scratch;
  if (!SetSnrRange(scratch, text).empty() || text.find(':') != std::string_view::npos ||
      scratch.snr.fromMilliDb < kLowestPeakSnrMilliDb || scratch.snr.fromMilliDb > kHighestPeakSnrMilliDb)
    return "--snr needs one SNR_p in dB from -50 to 200 (at most 3 decimals), not " + QuotedForMessage(text);
  request.snrMilliDb = scratch.snr.fromMilliDb;
  return {};
}

std::string SetEqualizerJitter(TEqualizerRequest& request, std::string_view text) {
  return ReadJitter(text, request.jitter);
}

// A fixed design noise: any SNR_p up to 1000 dB (near zero forcing), which may be ill-conditioned.
std::string SetEqualizerDesignSnr(TEqualizerRequest& request, std::string_view text) {
  BerRequest scratch;
  // The same reading as for --snr, but with the higher upper limit; the value goes to an optional
  // of its own, so --snr still sets the actual noise.
  if (!SetSnrRange(scratch, text).empty() || text.find(':') != std::string_view::npos ||
      scratch.snr.fromMilliDb < kLowestPeakSnrMilliDb || scratch.snr.fromMilliDb > kMaxSnrMilliDb)
    return "--design-snr needs one SNR_p in dB from -50 to " + std::to_string(kMaxSnrMilliDb / 1000) +
           " (at most 3 decimals), not " + QuotedForMessage(text);
  request.designSnrMilliDb = scratch.snr.fromMilliDb;
  return {};
}

std::string SetEqualizerPredictor(TEqualizerRequest& request, std::string_view text) {
  // One digit is compared as a character, so 10 or 03 is refused by its length. This holds as long
  // as kMaxPredictorOrder is at most 9.
  if (text.size() != 1 || text[0] < '0' || text[0] > '0' + kMaxPredictorOrder)
    return "--predictor needs an order from 0 to " + std::to_string(kMaxPredictorOrder) + ", not " +
           QuotedForMessage(text);
  // An order of 0 still fills the optional, so RunEqualizer makes a predictor report for it,
  // unlike when the option is left out.
  request.predictorOrder = text[0] - '0';
  return {};
}

std::string SetEqualizerPlot(TEqualizerRequest& request, std::string_view text) {
  // The scratch request keeps plotFile unchanged when the name is refused.
  BerRequest scratch;
  if (std::string error = SetPlotFile(scratch, text); !error.empty()) return error;
  request.plotFile = scratch.plotFile;
  return {};
}

std::string CheckEqualizerRequest(const TEqualizerRequest& request) {
  if (!request.channel || request.target.empty())
    return "equalizer needs --channel lorentz:DS, tanh:DS or erf:DS and --target";
  return {};
}

// Needs a channel and at least one target, as both are dereferenced unchecked;
// CheckEqualizerRequest or detect's ConcludeDetect sees to that. Only the first target and the
// start of the channel's range are read.
TEqualizerSettings EqualizerSettingsOf(const TEqualizerRequest& request) {
  TEqualizerSettings settings;
  settings.channel = ChannelAt(request.channel->shape, request.channel->fromMilli);
  // For a generalised target fixed is empty and the length on the next line counts instead.
  settings.target = request.target.front().fixed;
  settings.generalisedLength = request.target.front().generalisedLength;
  settings.taps = request.taps;
  settings.sigma = SigmaForPeakSnrDb(static_cast<double>(request.snrMilliDb) / 1000.0);
  settings.jitter = request.jitter;
  // Without --design-snr designSigma keeps its default from TEqualizerSettings.
  if (request.designSnrMilliDb)
    settings.designSigma = SigmaForPeakSnrDb(static_cast<double>(*request.designSnrMilliDb) / 1000.0);
  return settings;
}

// The coefficients printed come from the design, not from the request, because a generalised
// target has none until it is designed. The request supplies the name alone.
std::string EqualizerText(const TEqualizerRequest& request, const TEqualizerDesign& design) {
  const TEqualizerSettings settings = EqualizerSettingsOf(request);
  std::string text =
      Line("channel", std::string(ShapeName(request.channel->shape)) + ":" + MilliDbText(request.channel->fromMilli)) +
      Line("target", request.target.front().name + " g = " + NumberList(design.target.g)) +
      Line("snr_db", MilliDbText(request.snrMilliDb)) + Line("sigma", ShortestDecimal(settings.sigma)) +
      Line("jitter", ShortestDecimal(request.jitter)) + Line("delay", std::to_string(design.delay)) +
      Line("taps", std::to_string(design.taps.size()));
  for (std::size_t j = 0; j < design.taps.size(); ++j)
    text += Line("w[" + std::to_string(j) + "]", ShortestDecimal(design.taps[j]));
  text += Line("noise_gain", ShortestDecimal(design.noiseGain)) +
          Line("noise_enhancement_db", ShortestDecimal(design.noiseEnhancementDb)) +
          Line("mse", ShortestDecimal(design.mse)) + Line("mse_noise", ShortestDecimal(design.mseNoise)) +
          Line("mse_isi", ShortestDecimal(design.mseIsi)) + Line("mse_jitter", ShortestDecimal(design.mseJitter)) +
          Line("snr_loss_db", ShortestDecimal(design.snrLossDb)) +
          Line("snr_det_eff_db", ShortestDecimal(design.snrDetEffDb)) +
          Line("noise_correlation",
               NumberList(std::vector<double>(design.noiseCorrelation.begin(), design.noiseCorrelation.end())));
  return text;
}

// The plot file is opened before the design, so a failure to open it ends the run before any
// computing. Any exception on the way becomes one line on err and status 1.
int RunEqualizer(const TEqualizerRequest& request, std::ostream& out, std::ostream& err) {
  try {
    std::optional<BerOutputFile> plotFile;
    if (!request.plotFile.empty()) plotFile.emplace(request.plotFile);
    const TEqualizerSettings settings = EqualizerSettingsOf(request);
    const TEqualizerDesign design = DesignEqualizer(settings);
    std::optional<TPredictorReport> predictor;
    if (request.predictorOrder) predictor = ReportPredictor(settings, design, *request.predictorOrder);
    if (plotFile) {
      // The null pointer tells the plot that no predictor was asked for.
      WriteEqualizerPlot(settings, design, request.target.front().name, *plotFile,
                         predictor ? &predictor->predictor : nullptr);
      ReleaseFontCaches();
    }
    // A predictor report already carries the plain target's figures, so ReportTarget runs only
    // without one.
    out << EqualizerText(request, design)
        << TargetFiguresText(predictor ? predictor->plain : ReportTarget(settings, design));
    if (predictor) out << PredictorText(*predictor, *request.predictorOrder);
    // Flushing first brings out a write error that buffering would hide from the test below.
    out << std::flush;
    if (!out) throw FileWriteError("cannot write to standard output");
    // Commit comes last, so it is not reached when the design, the plot or the text output has
    // failed.
    if (plotFile) plotFile->Commit();
  } catch (const std::exception& e) {
    err << "e2pr4sim: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}
