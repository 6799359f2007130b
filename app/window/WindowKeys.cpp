#include "app/window/WindowKeys.h"

#include <memory>
#include <optional>

#include "app/text/RunText.h"
#include "app/window/AboutBox.h"
#include "app/window/DetectionWindow.h"
#include "app/window/KeyShortCuts.h"
#include "app/window/PictureSaving.h"
#include "app/window/Psimu3.h"
#include "platform/Clipbrd.h"

namespace {

void CopyRun(const TRunRecord& run) {
  Clipboard()->SetTextBuf(RunLines(run.rawBits, run.precodedBits, run.nrziBits, run.sampledValues));
}

// Carries out a key's action; false lets the key go on to the form (the button's own keys).
bool Carry(TForm1& owner, const std::optional<TRunRecord>& lastRun, TWindowKeyAction action) {
  switch (action) {
    case TWindowKeyAction::SavePicture: SavePicture(owner, ProposedPictureName(owner.RunsSoFar())); return true;
    case TWindowKeyAction::CopyRun:
      if (lastRun) CopyRun(*lastRun);
      return true;
    case TWindowKeyAction::OpenDetection: ShowDetectionWindow(owner); return true;
    case TWindowKeyAction::ShowAbout: ShowAboutBox(); return true;
    case TWindowKeyAction::Quit: owner.Close(); return true;
    default: return false;
  }
}

}  // namespace

void InstallWindowKeys(TForm1& form) {
  TForm1* owner = &form;
  // The keys keep the record of the last run the run event told of.
  auto lastRun = std::make_shared<std::optional<TRunRecord>>();
  form.AddRunListener([lastRun](long, const TRunRecord& run) { *lastRun = run; });
  form.OnShortCut = [owner, lastRun](TShortCut key) {
    const TWindowKey* row = FindWindowKey(TKeyWindow::Main, key);
    return row && Carry(*owner, *lastRun, row->Action);
  };
}
