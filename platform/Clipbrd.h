#pragma once
// The system clipboard. On X, text put there also becomes the primary
// selection, so both pasting and middle-clicking give it.

#include "platform/Classes.h"

class TClipboard : public TObject {
 public:
  // Offers Text (Windows ANSI) to other programs until something else is copied.
  void SetTextBuf(const AnsiString& Text);
};

// The one clipboard object of the process.
TClipboard* Clipboard();
