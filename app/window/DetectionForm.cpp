#include "app/window/DetectionForm.h"

#include <algorithm>
#include <initializer_list>

#include "app/text/AdjustedValueNote.h"
#include "app/window/DensityPicture.h"
#include "app/window/DetectionLabels.h"
#include "app/window/DetectionPicture.h"
#include "app/window/KeyShortCuts.h"
#include "app/window/PictureLayout.h"
#include "app/window/PictureSaving.h"
#include "app/window/TapsPicture.h"
#include "app/window/ViterbiStepPicture.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/recording/ChannelLimits.h"
#include "channel/runs/IdealTargetRun.h"
#include "channel/runs/ViterbiWalk.h"
#include "channel/simulator/PlotFrame.h"
#include "platform/Clipbrd.h"
#include "raster/Raster.h"

// The stored layout of the detection window, built into the program from DetectionForm.dfm.
extern const char DetectionFormLayout[];

namespace {

const TFormClass& DetectionFormClass() {
  static const TFormClass published = TPublished<TDetectionForm>("TDetectionForm", DetectionFormLayout)
                                          .Field("SnrLabel", &TDetectionForm::SnrLabel)
                                          .Field("NoiseLabel", &TDetectionForm::NoiseLabel)
                                          .Field("SentLabel", &TDetectionForm::SentLabel)
                                          .Field("ViterbiLabel", &TDetectionForm::ViterbiLabel)
                                          .Field("ThresholdLabel", &TDetectionForm::ThresholdLabel)
                                          .Field("TrellisLabel", &TDetectionForm::TrellisLabel)
                                          .Field("CountsLabel", &TDetectionForm::CountsLabel)
                                          .Field("SnrEdit", &TDetectionForm::SnrEdit)
                                          .Field("SnrNoteLabel", &TDetectionForm::SnrNoteLabel)
                                          .Field("ChannelLabel", &TDetectionForm::ChannelLabel)
                                          .Field("ChannelValueLabel", &TDetectionForm::ChannelValueLabel)
                                          .Field("DensityLabel", &TDetectionForm::DensityLabel)
                                          .Field("DensityEdit", &TDetectionForm::DensityEdit)
                                          .Field("TargetLabel", &TDetectionForm::TargetLabel)
                                          .Field("TargetValueLabel", &TDetectionForm::TargetValueLabel)
                                          .Field("TapsLabel", &TDetectionForm::TapsLabel)
                                          .Field("TapsEdit", &TDetectionForm::TapsEdit)
                                          .Field("JitterLabel", &TDetectionForm::JitterLabel)
                                          .Field("JitterEdit", &TDetectionForm::JitterEdit)
                                          .Field("xmg", &TDetectionForm::xmg)
                                          .Method("FormCreate", &TDetectionForm::FormCreate)
                                          .Method("SnrEditChange", &TDetectionForm::SnrEditChange);
  return published;
}

constexpr double kSnrStep = 0.5, kSnrPageStep = 3.0;

}  // namespace

TDetectionForm::TDetectionForm(TComponent* Owner) : TForm(Owner, DetectionFormClass()) {}

void TDetectionForm::FormCreate(TObject*) {
  namespace dp = detection_picture;
  SnrEdit->Increment = kSnrStep;
  SnrEdit->Decimals = 1;
  SnrEdit->Value = kDefaultSnrDb;
  SnrEdit->OnTyped = [this](double typed) { SnrTyped(typed); };
  // The window's letter keys act on the window from any of its number fields, unless a value is being typed.
  for (TSpinEdit* field : {SnrEdit, DensityEdit, TapsEdit, JitterEdit})
    field->KeysOutsideTyping = "cC nN hHdDtTkKjJvVeE sS";
  xmg->Width = dp::kWidth;
  xmg->Height = dp::kHeight;
  // The main plot's palette and the shades of the error events and the eye's earlier runs.
  dp::WriteDetectionPalette(xmg->PalTable);
  xmg->Bmp[0]->Height = dp::kHeight;
  xmg->Bmp[0]->Width = dp::kWidth;
  xmg->AssignPalette(0);
  xmg->ResizeBmp(0, dp::kWidth, dp::kHeight);
  // The rows' names stand beside the middle of their bits.
  TLabel* rows[] = {SentLabel, ViterbiLabel, ThresholdLabel};
  for (int row = 0; row < 3; ++row) rows[row]->Top = xmg->Top + dp::kBitRowTop[row] + 4 - rows[row]->Height / 2;
  TrellisLabel->Top = xmg->Top + dp::kTrellisTop;
  SetUpChannelRow();
  equalizerFigures_ = new TLabel(this);  // owned by the form
  equalizerFigures_->SetParent(this);
  equalizerFigures_->ParentFontChanged(ControlsFont());
  equalizerFigures_->Top = NoiseLabel->Top;
  snrRowPlaces_ = LayoutPlaces(SnrRow());
  OnShortCut = [this](TShortCut key) { return KeyPressed(key); };
  // The picture area is drawn first when the window opens: its size may change till then.
}

void TDetectionForm::FitHeight(int clientHeight) {
  const int cut = ClientHeight - std::max(clientHeight, ShortestClientHeight());
  if (cut <= 0) return;
  xmg->Height = xmg->Height - cut;
  CountsLabel->Top = CountsLabel->Top - cut;
  ClientHeight = ClientHeight - cut;
}

int TDetectionForm::ShortestClientHeight() const {
  namespace dp = detection_picture;
  constexpr int kShortestStateRows = 6;
  const int shownRows = dp::StateRowTop(kShortestStateRows - 1) + dp::kNodeHalf + 1;
  return ClientHeight - (xmg->Height - shownRows);
}

void TDetectionForm::SnrEditChange(TObject*) {
  SnrNoteLabel->Caption = "";
  RestartCounts();
  Redraw();
}

// A typed SNR the field rounded or clamped is said beside it.
void TDetectionForm::SnrTyped(double typed) {
  SnrNoteLabel->Caption =
      AdjustedValueNote(typed, SnrEdit->Value, {SnrEdit->MinValue, SnrEdit->MaxValue, SnrEdit->Decimals, "dB"});
  PlaceSnrRow(SnrRow(), snrRowPlaces_, channelRow_->Settings().has_value());
}

TSnrRow TDetectionForm::SnrRow() const { return {*SnrLabel, *SnrEdit, *SnrNoteLabel, *NoiseLabel, *equalizerFigures_}; }

std::optional<double> TDetectionForm::ChosenSnr() const {
  if (!noiseOn_) return std::nullopt;
  return SnrEdit->Value;
}

void TDetectionForm::ShowRun(long number, const TRunRecord& run) {
  runNumber_ = number;
  run_ = run;
  KeepForEye(number, run);
  DetectShownRun();
  tally_.Add(*detection_);
  if (ReadsInRecordingForm()) densityTally_.Add(*densityRun_);
  Redraw();
}

// The ideal E2PR4 channel has its own run, its threshold detector and its error events; a target of its own
// reads the ideal channel's samples as a recording channel's equalised ones.
bool TDetectionForm::ReadsInRecordingForm() const {
  const std::optional<TPartialResponseTarget> ideal = channelRow_->IdealTarget();
  return !ideal || ideal->name != "e2pr4";
}

void TDetectionForm::DetectShownRun() {
  viterbiStep_.reset();
  detection_ = DetectRun(run_->rawBits, run_->precodedBits, ChosenSnr(), seed_, runNumber_);
  if (const std::optional<TRecordingRunSettings> settings = channelRow_->Settings())
    densityRun_ = DetectRecordingRun(run_->precodedBits, *settings, ChosenSnr(), seed_, runNumber_);
  else if (ReadsInRecordingForm())
    densityRun_ = DetectIdealTargetRun(run_->precodedBits, *channelRow_->IdealTarget(), ChosenSnr(), seed_, runNumber_);
}

// The counts hold runs of one SNR and one channel only: from the shown run, read as now chosen.
void TDetectionForm::RestartCounts() {
  tally_ = {};
  densityTally_ = {};
  if (!run_) return;
  DetectShownRun();
  tally_.Add(*detection_);
  if (ReadsInRecordingForm()) densityTally_.Add(*densityRun_);
}

// Shows the run as last read: ShowRun and RestartCounts read it again whenever the SNR, the noise or the channel
// changes.
void TDetectionForm::Redraw() {
  NoiseLabel->Caption = noiseOn_ ? "Noise: on (N)" : "Noise: off (N)";
  const std::optional<TRecordingRunSettings> settings = channelRow_->Settings();
  SnrLabel->Caption = settings ? "SNR_p (dB):" : "SNR (dB):";
  PlaceSnrRow(SnrRow(), snrRowPlaces_, settings.has_value());
  if (!run_) {
    ClearBmp(xmg->ScanTable[0], detection_picture::kWidth, detection_picture::kHeight);
    LabelBlankPicture(settings);
  } else if (settings) {
    RedrawAtDensity(*settings);
  } else if (ReadsInRecordingForm()) {
    RedrawIdealTarget();
  } else {
    RedrawIdeal();
  }
  xmg->Canvas->Draw(0, 0, xmg->Bmp[0]);
}

void TDetectionForm::RedrawIdeal() {
  ThresholdLabel->Caption = "Threshold";
  equalizerFigures_->Caption = "";
  if (labels_) {
    labels_->Show(TPictureMarks::Ideal, 1, viterbiStep_.has_value());
    labels_->PlaceRows(kIdealLayout);
  }
  TrellisLabel->Top = xmg->Top + kIdealLayout.trellisTop;
  DrawDetectionPicture(xmg->ScanTable[0], *detection_);
  DrawViterbiSteps(E2pr4Target(), detection_->noisy, kIdealLayout);
  CountsLabel->Caption = CountsLine(runNumber_, ChosenSnr(), *detection_, tally_);
}

// The marks of a recording channel's view.
TPictureMarks TDetectionForm::DensityMarks() const {
  static constexpr TPictureMarks kMarks[kDensityViews] = {TPictureMarks::Equalized, TPictureMarks::ReadBack,
                                                          TPictureMarks::Eye, TPictureMarks::Equalizer};
  return kMarks[static_cast<int>(densityView_)];
}

// Before the first run the picture is blank, and its labels already say what the chosen channel will show:
// its legends, its rows and its trellis's states. The ideal E2PR4 channel's are those the window opens with.
void TDetectionForm::LabelBlankPicture(const std::optional<TRecordingRunSettings>& settings) {
  const std::optional<TPartialResponseTarget> ideal = channelRow_->IdealTarget();
  const bool idealE2pr4 = !ReadsInRecordingForm();
  ThresholdLabel->Caption = idealE2pr4 ? "Threshold" : "";
  if (!labels_) return;
  // The optimised target has five coefficients, as many states as E2PR4.
  const int states = ideal ? ideal->States() : settings->target ? settings->target->States() : kTrellisStates;
  const TPictureLayout layout = idealE2pr4 ? kIdealLayout : RecordingLayout(states, xmg->Height);
  TrellisLabel->Top = xmg->Top + layout.trellisTop;
  labels_->Show(idealE2pr4 ? TPictureMarks::Ideal : ideal ? TPictureMarks::IdealTarget : DensityMarks());
  labels_->PlaceRows(layout);
}

void TDetectionForm::RedrawAtDensity(const TRecordingRunSettings& settings) {
  ThresholdLabel->Caption = "";
  const TPictureLayout layout = RecordingLayout(densityRun_->design.target.States(), xmg->Height);
  const std::vector<TRunEye> eyes = densityView_ == TDensityView::Eye ? EyeTraces(settings) : std::vector<TRunEye>();
  DrawDensityPicture(xmg->ScanTable[0], *densityRun_, settings.channel, densityView_, eyes, layout);
  DrawViterbiSteps(densityRun_->design.target, densityRun_->equalized, layout);
  TrellisLabel->Top = xmg->Top + layout.trellisTop;
  if (labels_) {
    static constexpr TPictureMarks kMarks[kDensityViews] = {TPictureMarks::Equalized, TPictureMarks::ReadBack,
                                                            TPictureMarks::Eye, TPictureMarks::Equalizer};
    labels_->Show(kMarks[static_cast<int>(densityView_)], ViewUnit(*densityRun_, settings.channel, densityView_),
                  viterbiStep_.has_value());
    labels_->PlaceRows(layout);
  }
  CountsLabel->Caption = DensityCountsLine(runNumber_, ChosenSnr(), *densityRun_, densityTally_);
  equalizerFigures_->Caption = EqualizerFiguresLine(densityRun_->design);
}

// The ideal channel's samples with the target's levels; no equaliser, so the samples' view only.
void TDetectionForm::RedrawIdealTarget() {
  ThresholdLabel->Caption = "";
  equalizerFigures_->Caption = "";
  const TPictureLayout layout = RecordingLayout(densityRun_->design.target.States(), xmg->Height);
  DrawDensityPicture(xmg->ScanTable[0], *densityRun_, {}, TDensityView::Equalized, {}, layout);
  DrawViterbiSteps(densityRun_->design.target, densityRun_->equalized, layout);
  TrellisLabel->Top = xmg->Top + layout.trellisTop;
  if (labels_) {
    labels_->Show(TPictureMarks::IdealTarget, 1, viterbiStep_.has_value());
    labels_->PlaceRows(layout);
  }
  CountsLabel->Caption = IdealTargetCountsLine(runNumber_, ChosenSnr(), *densityRun_, densityTally_);
}

void TDetectionForm::SetUpChannelRow() {
  // The window's limits, as --channel, --taps and --jitter read them for it.
  const TChannelLimits& limits = kWindowChannelLimits;
  DensityEdit->MinValue = static_cast<double>(limits.lowestDensityMilli) / 1000;
  DensityEdit->MaxValue = static_cast<double>(limits.highestDensityMilli) / 1000;
  DensityEdit->Increment = static_cast<double>(limits.densityStepMilli) / 1000;
  DensityEdit->Decimals = 1;
  DensityEdit->Value = 2.5;
  TapsEdit->MinValue = limits.fewestTaps;
  TapsEdit->MaxValue = limits.mostTaps;
  TapsEdit->Value = 15;
  JitterEdit->MinValue = 0;
  JitterEdit->MaxValue = limits.mostJitter;
  JitterEdit->Increment = limits.jitterStep;
  JitterEdit->Decimals = 2;
  JitterEdit->Value = 0;
  JitterLabel->Caption = "Jitter \u03C3j/T:";
  channelRow_ =
      std::make_unique<TChannelRow>(*ChannelValueLabel, *DensityEdit, *TargetValueLabel, *TapsEdit, *JitterEdit);
  channelRow_->OnChange = [this] { ChannelChanged(); };
  EnableFieldsThatApply();
}

// Ds, taps and jitter are a recording channel's: on the ideal channel they are greyed and take no input.
void TDetectionForm::EnableFieldsThatApply() {
  const bool recording = channelRow_->Settings().has_value();
  bool focusLost = false;
  for (TControl* field :
       std::initializer_list<TControl*>{DensityLabel, DensityEdit, TapsLabel, TapsEdit, JitterLabel, JitterEdit}) {
    focusLost = focusLost || (!recording && field->Focused());
    field->Enabled = recording;
  }
  if (focusLost) SnrEdit->Focus();
}

// Another channel starts its counts afresh: they count runs read back through one channel.
void TDetectionForm::ChannelChanged() {
  EnableFieldsThatApply();
  RestartCounts();
  Redraw();
}

void TDetectionForm::KeepForEye(long number, const TRunRecord& run) {
  if (!eyeRuns_.empty() && eyeRuns_.back().number == number) eyeRuns_.pop_back();
  eyeRuns_.push_back({number, run});
  if (eyeRuns_.size() > kEyeRuns) {
    eyeTraces_.erase(eyeRuns_.front().number);
    eyeRuns_.pop_front();
  }
}

void TDetectionForm::ClearEye() {
  while (eyeRuns_.size() > 1) {
    eyeTraces_.erase(eyeRuns_.front().number);
    eyeRuns_.pop_front();
  }
}

// The kept runs read back as now chosen, the shown run last: a change of SNR,
// noise or channel shows the same runs anew, so that one sees the eye close or open.
std::vector<TRunEye> TDetectionForm::EyeTraces(const TRecordingRunSettings& settings) {
  const std::string key = RecordingSettingsLine(settings) + " seed " + std::to_string(seed_) +
                          (ChosenSnr() ? " snr " + std::to_string(*ChosenSnr()) : " noise off");
  if (key != eyeKey_) eyeTraces_.clear(), eyeKey_ = key;
  std::vector<TRunEye> eyes;
  for (const TEyeRun& kept : eyeRuns_) {
    auto found = eyeTraces_.find(kept.number);
    if (found == eyeTraces_.end()) {
      const TRecordingRun run = DetectRecordingRun(kept.run.precodedBits, settings, ChosenSnr(), seed_, kept.number);
      found = eyeTraces_
                  .emplace(kept.number, EqualizedBetweenSamples(kept.run.precodedBits, settings, run, seed_,
                                                                kept.number, kEyeOffsets))
                  .first;
    }
    eyes.push_back(found->second);
  }
  return eyes;
}

// S walks on from the start, Shift+S back to it; S past the end shows the trellis as detected again.
void TDetectionForm::StepViterbi(int by) {
  if (!run_) return;
  const int steps = kBitsPerRun + (channelRow_->Settings() ? densityRun_->design.target.Memory() : kTargetMemory);
  const int step = std::max(0, viterbiStep_.value_or(0) + by);
  if (step > steps) viterbiStep_.reset();
  else viterbiStep_ = step;
  Redraw();
}

void TDetectionForm::DrawViterbiSteps(const TPartialResponseTarget& target, std::span<const double> samples,
                                      const TPictureLayout& layout) {
  if (viterbiStep_) DrawViterbiStep(xmg->ScanTable[0], layout, WalkViterbi(target, samples), *viterbiStep_);
}

void TDetectionForm::Open() {
  // Labelled once its picture area has its size.
  if (!labels_) labels_ = std::make_unique<TDetectionLabels>(*this, *xmg);
  if (!Showing()) RestartCounts();
  Show();
  Redraw();
}

void TDetectionForm::ToggleNoise() {
  noiseOn_ = !noiseOn_;
  RestartCounts();
  Redraw();
}

std::string TDetectionForm::CopiedLines() const {
  if (const std::optional<TRecordingRunSettings> settings = channelRow_->Settings())
    return densityRun_ ? DensityDetectionLines(ChosenSnr(), *settings, *densityRun_) : std::string();
  if (ReadsInRecordingForm()) return densityRun_ ? IdealTargetDetectionLines(ChosenSnr(), *densityRun_) : std::string();
  return detection_ ? DetectionLines(ChosenSnr(), *detection_) : std::string();
}

// The detection window's rows of the key table; Up and Down never come here: they are the SNR field's.
bool TDetectionForm::KeyPressed(TShortCut key) {
  const TWindowKey* row = FindWindowKey(TKeyWindow::Detection, key);
  if (!row) return false;
  switch (row->Action) {
    case TWindowKeyAction::NextRun:
      if (OnRunWanted) OnRunWanted();
      return true;
    case TWindowKeyAction::ToggleNoise: ToggleNoise(); return true;
    case TWindowKeyAction::StepSnr:
      SnrEdit->StepBy(key == ShortCut(VK_PRIOR, 0) ? kSnrPageStep : -kSnrPageStep);
      return true;
    case TWindowKeyAction::StepChannelRow: return channelRow_->KeyPressed(key);
    case TWindowKeyAction::SwitchView:
      densityView_ = static_cast<TDensityView>((static_cast<int>(densityView_) + 1) % kDensityViews);
      Redraw();
      return true;
    case TWindowKeyAction::StepViterbi: StepViterbi(key == ShortCut('S', scShift) ? -1 : 1); return true;
    case TWindowKeyAction::ClearEye:
      ClearEye();
      Redraw();
      return true;
    case TWindowKeyAction::CopyRun:
      if (run_) Clipboard()->SetTextBuf(CopiedLines());
      return true;
    case TWindowKeyAction::SavePicture: SavePicture(*this, ProposedDetectionPictureName(runNumber_)); return true;
    case TWindowKeyAction::CloseWindow: Close(); return true;
    case TWindowKeyAction::Quit:
      if (OnQuit) OnQuit();
      return true;
    default: return false;
  }
}
