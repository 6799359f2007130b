#pragma once
// e2pr4sim equalizer --channel SHAPE:DS --target T [--taps N] [--snr DB]
// [--jitter SJ] [--design-snr DB] [--predictor L] [--plot FILE]: the MMSE equaliser of the
// channel toward the target at SNR_p DB, printed one "name: value" line a figure:
//   channel, target (the optimised g for gpr), snr_db, (design_snr_db), sigma, jitter, delay,
//   taps and w[0] ... w[N-1], noise_gain, noise_enhancement_db, mse and its
//   parts mse_noise, mse_isi, mse_jitter, snr_loss_db (10 log10(MSE/sigma^2)),
//   snr_det_eff_db (10 log10((|g|^2/4)/MSE)) and noise_correlation rho(0..4);
// then the target's d2min and snr_event_db, and with --predictor the order-L
// noise predictor's figures (app/commands/equalizer/PredictorText.h).
// Numbers print in their shortest exact form. --plot draws the bit response,
// the equalised response against the target and the frequency responses, and
// with --predictor the disturbance's spectrum before and after whitening.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/cli/DensityOptions.h"
#include "channel/recording/Equalizer.h"

struct TEqualizerRequest {
  std::optional<TDensityRange> channel;
  std::vector<TTargetChoice> target;  // one, once given
  int taps = 15;
  long snrMilliDb = 20000;  // SNR_p
  double jitter = 0;
  std::optional<long> designSnrMilliDb;  // none: designed for the operating noise
  std::optional<int> predictorOrder;     // none: no noise predictor
  std::string plotFile;
};

std::string SetEqualizerChannel(TEqualizerRequest& request, std::string_view text);
std::string SetEqualizerTarget(TEqualizerRequest& request, std::string_view text);
std::string SetEqualizerTaps(TEqualizerRequest& request, std::string_view text);
std::string SetEqualizerSnr(TEqualizerRequest& request, std::string_view text);
std::string SetEqualizerJitter(TEqualizerRequest& request, std::string_view text);
std::string SetEqualizerDesignSnr(TEqualizerRequest& request, std::string_view text);
std::string SetEqualizerPredictor(TEqualizerRequest& request, std::string_view text);
std::string SetEqualizerPlot(TEqualizerRequest& request, std::string_view text);
// --channel and --target are needed. Empty, or what is missing.
std::string CheckEqualizerRequest(const TEqualizerRequest& request);

TEqualizerSettings EqualizerSettingsOf(const TEqualizerRequest& request);
std::string EqualizerText(const TEqualizerRequest& request, const TEqualizerDesign& design);

// Exit status 0, or 1 with one line on standard error (an ill-conditioned design or predictor names its condition).
int RunEqualizer(const TEqualizerRequest& request, std::ostream& out, std::ostream& err);
