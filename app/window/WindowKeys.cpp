#include "app/window/WindowKeys.h"

#include "app/text/RunText.h"
#include "app/window/AboutBox.h"
#include "app/window/DetectionWindow.h"
#include "app/window/KeyShortCuts.h"
#include "app/window/PictureSaving.h"
#include "app/window/Psimu3.h"
#include "platform/Clipbrd.h"

namespace {

void CopyRun() { Clipboard()->SetTextBuf(RunLines(rawBits, precodedBits, nrziBits, sampledValues)); }

// Carries out a key's action; false lets the key go on to the form (the button's own keys).
bool Carry(TForm1& owner, TWindowKeyAction action) {
  switch (action) {
    case TWindowKeyAction::SavePicture: SavePicture(owner, owner.RunsSoFar()); return true;
    case TWindowKeyAction::CopyRun:
      if (owner.RunsSoFar() > 0) CopyRun();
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
  form.OnShortCut = [owner](TShortCut key) {
    const TWindowKey* row = FindWindowKey(TKeyWindow::Main, key);
    return row && Carry(*owner, row->Action);
  };
}
