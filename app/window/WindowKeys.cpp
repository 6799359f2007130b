#include "app/window/WindowKeys.h"

#include "app/text/RunText.h"
#include "app/window/AboutBox.h"
#include "app/window/DetectionWindow.h"
#include "app/window/PictureSaving.h"
#include "app/window/Psimu3.h"
#include "platform/Clipbrd.h"

namespace {

void CopyRun() { Clipboard()->SetTextBuf(RunLines(rawBits, precodedBits, nrziBits, sampledValues)); }

}  // namespace

void InstallWindowKeys(TForm1& form) {
  TForm1* owner = &form;
  form.OnShortCut = [owner](TShortCut key) {
    switch (key) {
      case ShortCut('S', scCtrl): SavePicture(*owner, ProposedPictureName(owner->RunsSoFar())); return true;
      case ShortCut('C', scCtrl):
        if (owner->RunsSoFar() > 0) CopyRun();
        return true;
      case ShortCut('D', 0): ShowDetectionWindow(*owner); return true;
      case ShortCut(VK_F1, 0): ShowAboutBox(); return true;
      case ShortCut('Q', scCtrl): owner->Close(); return true;
      default: return false;
    }
  };
}
