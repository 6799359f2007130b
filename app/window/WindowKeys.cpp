#include "app/window/WindowKeys.h"

#include <memory>
#include <optional>

#include "app/text/RunText.h"
#include "app/window/AboutBox.h"
#include "app/window/DetectionWindow.h"
#include "app/window/PictureSaving.h"
#include "app/window/Psimu3.h"
#include "platform/Clipbrd.h"

namespace {

void CopyRun(const TRunRecord& run) {
  Clipboard()->SetTextBuf(RunLines(run.rawBits, run.precodedBits, run.nrziBits, run.sampledValues));
}

}  // namespace

void InstallWindowKeys(TForm1& form) {
  TForm1* owner = &form;
  // The keys keep the record of the last run the run event told of.
  auto lastRun = std::make_shared<std::optional<TRunRecord>>();
  form.AddRunListener([lastRun](long, const TRunRecord& run) { *lastRun = run; });
  form.OnShortCut = [owner, lastRun](TShortCut key) {
    switch (key) {
      case ShortCut('S', scCtrl): SavePicture(*owner, owner->RunsSoFar()); return true;
      case ShortCut('C', scCtrl):
        if (*lastRun) CopyRun(**lastRun);
        return true;
      case ShortCut('D', 0): ShowDetectionWindow(*owner); return true;
      case ShortCut(VK_F1, 0): ShowAboutBox(); return true;
      case ShortCut('Q', scCtrl): owner->Close(); return true;
      default: return false;
    }
  };
}
