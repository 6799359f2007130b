/*
 * Adds keyboard shortcuts to the form and counts its runs by wrapping the button's click handler.
 * The wrapper and the key handler share one counter.
 */
#include "app/WindowKeys.h"

#include <memory>

#include "app/AboutBox.h"
#include "app/PictureSaving.h"
#include "app/Psimu3.h"
#include "app/RunText.h"
#include "platform/Clipbrd.h"

namespace {

void CopyRun() { Clipboard()->SetTextBuf(RunLines(rawBits, precodedBits, nrziBits, sampledValues)); }

}  // namespace

void InstallWindowKeys(TForm1& form) {
  // Shared by the wrapped click handler and the keys: the runs so far.
  auto runs = std::make_shared<long>(0);
  // The old handler is kept and called from the new one, so this must run after the form has set
  // its own.
  TNotifyEvent run = form.Button1->OnClick;
  form.Button1->OnClick = [run, runs](TObject* sender) {
    ++*runs;
    if (run) run(sender);
  };
  TForm1* owner = &form;
  form.OnShortCut = [owner, runs](TShortCut key) {
    switch (key) {
      case ShortCut('S', scCtrl): SavePicture(*owner, *runs); return true;
      case ShortCut('C', scCtrl):
        // Before the first run there is nothing to copy, but the key still counts as handled.
        if (*runs > 0) CopyRun();
        return true;
      case ShortCut(VK_F1, 0): ShowAboutBox(); return true;
      case ShortCut('Q', scCtrl): owner->Close(); return true;
      default: return false;
    }
  };
}
