#pragma once
// e2pr4sim llr --channel SHAPE:DS --target T --snr DB [--detector bcjr[:L][:FORM]]
// [--taps N] [--jitter SJ] [--bits N] [--seed S] [--threads T] [--bin W]
// --out FILE: one point of a recording channel run through a soft-output
// detector, its LLRs drawn (LlrFigure.h) and summed up on standard output:
// the settings, the bits, the mean |LLR|, the LLRs whose sign is wrong, and
// the calibration table, one CSV row a bin of |LLR| that holds bits:
//   abs_llr_low,abs_llr_high,bits,sign_errors,measured,low_95,high_95,ideal
// (channel/ber/LlrCalibration.h). A detector without soft output is refused
// with the command line (exit 2); a run that fails says so in one line (exit 1).

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/commands/equalizer/EqualizerCommand.h"
#include "app/commands/sweeps/BerRequest.h"
#include "channel/ber/PointRunner.h"
#include "channel/ber/SoftValuePoint.h"

// ber's run settings with the budget llr runs unless told: a million bits.
inline BerRequest LlrRunDefaults() {
  BerRequest run;
  run.bits = 1'000'000;
  return run;
}

struct TLlrRequest {
  TEqualizerRequest channel;  // --channel, --target, --taps, --snr and --jitter, as equalizer reads them
  bool snrGiven = false;
  TDetectorChoice detector{"bcjr"};
  BerRequest run = LlrRunDefaults();  // --bits, --seed and --threads, as ber reads them
  double binWidth = 1;                // --bin: the calibration's bins of |LLR|
  std::string outFile;
};

std::string SetLlrChannel(TLlrRequest& request, std::string_view text);
std::string SetLlrTarget(TLlrRequest& request, std::string_view text);
std::string SetLlrTaps(TLlrRequest& request, std::string_view text);
std::string SetLlrSnr(TLlrRequest& request, std::string_view text);
std::string SetLlrJitter(TLlrRequest& request, std::string_view text);
// A detector of the detector table that gives soft values.
std::string SetLlrDetector(TLlrRequest& request, std::string_view text);
std::string SetLlrBits(TLlrRequest& request, std::string_view text);
std::string SetLlrSeed(TLlrRequest& request, std::string_view text);
std::string SetLlrThreads(TLlrRequest& request, std::string_view text);
// A multiple of the histogram's 0.125 from 0.125 to 16.
std::string SetLlrBin(TLlrRequest& request, std::string_view text);
// FILE.png, FILE.svg or FILE.pdf.
std::string SetLlrOut(TLlrRequest& request, std::string_view text);
// --channel, --target, --snr and --out are needed. Empty, or what is missing.
std::string CheckLlrRequest(const TLlrRequest& request);

TPointSettings LlrPointSettings(const TLlrRequest& request);
// "lorentz:2.5, e2pr4, bcjr:logmap, SNR_p 20 dB": what the figure's titles name.
std::string LlrSettingsName(const TLlrRequest& request);
std::string LlrSummaryText(const TLlrRequest& request, const TSoftValueCounts& counts);

int RunLlr(const TLlrRequest& request, std::ostream& out, std::ostream& err);
