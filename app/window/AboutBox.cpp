/*
 * Puts the About text together from the version, a fixed description, the key lines and the
 * licence, and shows it in a message box. The key lines are read from the window key table at each
 * call, so a changed table row reaches the box without an edit here.
 */
#include "app/window/AboutBox.h"

#include "app/ProgramVersion.h"
#include "app/text/WindowKeyTable.h"
#include "platform/Application.h"

namespace {

// The wording a row keeps for this box wins; a row that leaves it empty shows its ordinary key
// text.
std::string_view AboutKeys(const TWindowKey& key) { return key.AboutKeys.empty() ? key.Keys : key.AboutKeys; }
std::string_view AboutHelp(const TWindowKey& key) { return key.AboutHelp.empty() ? key.Help : key.AboutHelp; }

// "Ctrl+S: save the picture as a PNG file", a line of the main window's key and,
// beside the one that opens it, the detection window's first keys.
std::string KeysText() {
  std::string text;
  for (const TWindowKey& key : KeysOfWindow(TKeyWindow::Main)) {
    text.append(AboutKeys(key)).append(": ").append(AboutHelp(key));
    if (key.Action == TWindowKeyAction::OpenDetection) {
      // Opens the bracket before the first key listed, then becomes the separator, which gives "
      // (A: x; B: y)".
      std::string_view between = " (";
      for (const TWindowKey& detectionKey : KeysOfWindow(TKeyWindow::Detection)) {
        if (!detectionKey.InAboutBox) continue;
        text.append(between).append(AboutKeys(detectionKey)).append(": ").append(AboutHelp(detectionKey));
        between = "; ";
      }
      text.append(")");
    }
    text.append("\n");
  }
  // Drops the newline after the last line. pop_back on an empty string is undefined, so the main
  // window must have at least one row.
  text.pop_back();
  return text;
}

}  // namespace

std::string AboutText(std::string_view version) {
  return "E2PR4 Signal Simulator " + std::string(version) +
         "\n\n"
         "Each run draws 40 new pseudo-random bits and passes them through an E2PR4 read channel. "
         "The four sequences are the raw bits, the bits after the precoder 1/(1 xor D^4), their NRZI "
         "form and the sampled values of the target 1 + 2D - 2D^3 - D^4 (a negative value shows its "
         "digit under a bar). The plot shows the read-back waveform, one dipulse for every precoded 1, "
         "with white rings at the 41 sampling instants."
         "\n\n" +
         KeysText() +
         "\n\n"
         "MIT License. Copyright (c) The E2PR4 Signal Simulator authors.";
}

void ShowAboutBox() { Application->MessageBox(AboutText(E2PR4SIM_VERSION), kAboutCaption, MB_OK | MB_ICONINFORMATION); }
