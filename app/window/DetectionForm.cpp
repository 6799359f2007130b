#include "app/window/DetectionForm.h"

#include "app/window/DetectionPicture.h"
#include "app/window/KeyShortCuts.h"
#include "app/window/PictureSaving.h"
#include "channel/PlotFrame.h"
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
  // C, Space and N act on the window unless a value is being typed into the field.
  SnrEdit->KeysOutsideTyping = "cC nN";
  xmg->Width = dp::kWidth;
  xmg->Height = dp::kHeight;
  // The main plot's palette and one shade for the error events.
  plot::WritePalette(xmg->PalTable);
  xmg->PalTable[dp::kEventShade] = {dp::kEventShadeRgb[0], dp::kEventShadeRgb[1], dp::kEventShadeRgb[2], 0};
  xmg->Bmp[0]->Height = dp::kHeight;
  xmg->Bmp[0]->Width = dp::kWidth;
  xmg->AssignPalette(0);
  xmg->ResizeBmp(0, dp::kWidth, dp::kHeight);
  // The rows' names stand beside the middle of their bits.
  TLabel* rows[] = {SentLabel, ViterbiLabel, ThresholdLabel};
  for (int row = 0; row < 3; ++row) rows[row]->Top = xmg->Top + dp::kBitRowTop[row] + 4 - rows[row]->Height / 2;
  TrellisLabel->Top = xmg->Top + dp::kTrellisTop;
  OnShortCut = [this](TShortCut key) { return KeyPressed(key); };
  Redraw();
}

void TDetectionForm::SnrEditChange(TObject*) {
  RestartCounts();
  Redraw();
}

std::optional<double> TDetectionForm::ChosenSnr() const {
  if (!noiseOn_) return std::nullopt;
  return SnrEdit->Value;
}

void TDetectionForm::ShowRun(long number, const TRunRecord& run) {
  runNumber_ = number;
  run_ = run;
  DetectShownRun();
  tally_.Add(*detection_);
  Redraw();
}

void TDetectionForm::DetectShownRun() {
  detection_ = DetectRun(run_->rawBits, run_->precodedBits, ChosenSnr(), seed_, runNumber_);
}

// The counts hold runs of one SNR only: from the shown run, read at the SNR now chosen.
void TDetectionForm::RestartCounts() {
  tally_ = {};
  if (!run_) return;
  DetectShownRun();
  tally_.Add(*detection_);
}

// The run is read again at the SNR now chosen.
void TDetectionForm::Redraw() {
  NoiseLabel->Caption = noiseOn_ ? "Noise: on (N)" : "Noise: off (N)";
  if (!run_) {
    ClearBmp(xmg->ScanTable[0], detection_picture::kWidth, detection_picture::kHeight);
  } else {
    DetectShownRun();
    DrawDetectionPicture(xmg->ScanTable[0], *detection_);
    CountsLabel->Caption = CountsLine(runNumber_, ChosenSnr(), *detection_, tally_);
  }
  xmg->Canvas->Draw(0, 0, xmg->Bmp[0]);
}

void TDetectionForm::Open() {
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
    case TWindowKeyAction::CopyRun:
      if (detection_) Clipboard()->SetTextBuf(CopiedLines());
      return true;
    case TWindowKeyAction::SavePicture: SavePicture(*this, ProposedDetectionPictureName(runNumber_)); return true;
    case TWindowKeyAction::CloseWindow: Close(); return true;
    case TWindowKeyAction::Quit:
      if (OnQuit) OnQuit();
      return true;
    default: return false;
  }
}
