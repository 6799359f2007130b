#pragma once
// The detection window: one run read back through noise by both detectors,
// with its samples, bits, trellis and the error counts since the SNR was set
// (or the noise switched, or the window opened).
// It is told of runs through ShowRun and asks for a new one through OnRunWanted.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/text/DensityRunText.h"
#include "app/text/DetectionText.h"
#include "app/window/ChannelRow.h"
#include "app/window/DensityPicture.h"
#include "app/window/DetectionLabels.h"
#include "app/window/PictureLayout.h"
#include "app/window/SnrRowLayout.h"
#include "channel/simulator/Run.h"
#include "platform/Forms.h"
#include "platform/SpinEdit.h"
#include "ximage/Ximage3.h"

constexpr double kDefaultSnrDb = 12.0;
// The eye diagram keeps this many runs, and traces each at this many points a bit period.
constexpr std::size_t kEyeRuns = 32;
constexpr int kEyeOffsets = 24;

class TDetectionForm : public TForm {
 public:  // published: the stored layout binds these by name
  TLabel* SnrLabel;
  TLabel* NoiseLabel;
  TLabel* SentLabel;
  TLabel* ViterbiLabel;
  TLabel* ThresholdLabel;
  TLabel* TrellisLabel;
  TLabel* CountsLabel;
  TSpinEdit* SnrEdit;
  TLabel* SnrNoteLabel;
  TLabel* ChannelLabel;
  TLabel* ChannelValueLabel;
  TLabel* DensityLabel;
  TSpinEdit* DensityEdit;
  TLabel* TargetLabel;
  TLabel* TargetValueLabel;
  TLabel* TapsLabel;
  TSpinEdit* TapsEdit;
  TLabel* JitterLabel;
  TSpinEdit* JitterEdit;
  TXImage3* xmg;
  void FormCreate(TObject* Sender);
  void SnrEditChange(TObject* Sender);

 public:
  explicit TDetectionForm(TComponent* Owner);

  // Shows run `number` (1 for the first) and counts it.
  void ShowRun(long number, const TRunRecord& run);
  // Shows the window (raises it when shown) with its counts started afresh when it was closed.
  void Open();
  void SetSeed(std::uint64_t seed) { seed_ = seed; }
  void SetSnr(double snrDb) { SnrEdit->Value = snrDb; }
  // Makes the window clientHeight tall, no less than ShortestClientHeight():
  // the picture area loses its bottom rows (the trellis's last states) and the
  // counts line moves up with it. Before the window is first shown.
  void FitHeight(int clientHeight);
  // The window's height with the picture cut to its samples, bits and the trellis's first six states.
  int ShortestClientHeight() const;
  // The channel row: which channel the runs are read back through.
  TChannelRow& Channel() { return *channelRow_; }
  // Switches the noise off and back on.
  void ToggleNoise();
  // The lines Ctrl+C copies; empty before the first run.
  std::string CopiedLines() const;

  // Asked for the next run (C or space).
  std::function<void()> OnRunWanted;
  // Asked to quit the program (Ctrl+Q).
  std::function<void()> OnQuit;

 private:
  std::optional<double> ChosenSnr() const;
  void DetectShownRun();
  void RestartCounts();
  void Redraw();
  void RedrawIdeal();
  void RedrawAtDensity(const TRecordingRunSettings& settings);
  void RedrawIdealTarget();
  void LabelBlankPicture(const std::optional<TRecordingRunSettings>& settings);
  TPictureMarks DensityMarks() const;
  // A run read in the recording run's form: on a recording channel, or on the ideal channel with a target
  // other than E2PR4.
  bool ReadsInRecordingForm() const;
  void EnableFieldsThatApply();
  void SetUpChannelRow();
  void KeepForEye(long number, const TRunRecord& run);
  void ClearEye();
  void StepViterbi(int by);
  void DrawViterbiSteps(const TPartialResponseTarget& target, std::span<const double> samples,
                        const TPictureLayout& layout);
  std::vector<TRunEye> EyeTraces(const TRecordingRunSettings& settings);
  void ChannelChanged();
  bool KeyPressed(TShortCut key);
  void SnrTyped(double typed);
  TSnrRow SnrRow() const;

  std::uint64_t seed_ = kDefaultRunSeed;
  std::unique_ptr<TDetectionLabels> labels_;  // once the picture area has its size
  TSnrRowPlaces snrRowPlaces_{};              // the layout's
  TLabel* equalizerFigures_ = nullptr;        // owned by the form; empty on the ideal channel
  bool noiseOn_ = true;
  long runNumber_ = 0;
  std::optional<TRunRecord> run_;
  std::optional<TRunDetection> detection_;
  TDetectionTally tally_;
  std::unique_ptr<TChannelRow> channelRow_;
  // The run read back through the recording channel, when one is chosen, or on the ideal channel with a
  // target other than E2PR4.
  std::optional<TRecordingRun> densityRun_;
  TDensityTally densityTally_;
  TDensityView densityView_ = TDensityView::Equalized;
  // The step S walked the Viterbi detector to through the shown run; none: the trellis as detected.
  std::optional<int> viterbiStep_;
  // The runs the eye diagram lays over each other: the last kEyeRuns shown since it was cleared,
  // and their traces at the settings of eyeKey_.
  struct TEyeRun {
    long number;
    TRunRecord run;
  };
  std::deque<TEyeRun> eyeRuns_;
  std::map<long, TRunEye> eyeTraces_;
  std::string eyeKey_;
};
