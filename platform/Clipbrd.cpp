/*
 * Converts the text to UTF-8 and hands FLTK the same bytes for both selections, after making sure
 * of the display.
 */
#include "platform/Clipbrd.h"

#include <FL/Fl.H>

#include <string>

#include "platform/FltkSupport.h"

void TClipboard::SetTextBuf(const AnsiString& Text) {
  EnsureDisplay();
  const std::string utf8 = AnsiToUtf8(Text);
  const int length = static_cast<int>(utf8.size());
  Fl::copy(utf8.c_str(), length, 1);  // the clipboard
  Fl::copy(utf8.c_str(), length, 0);  // the primary selection
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}
