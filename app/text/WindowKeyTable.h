#pragma once
// The keys of the program's windows, each once: which window, what it does
// (the action the window's key handler carries out) and the words for it in
// --help and the man page, and in the About box. The key handlers
// (app/window/WindowKeys.cpp, app/window/DetectionForm.cpp), the About box and
// --help read this table; a test holds the man page to it.

#include <span>
#include <string_view>
#include <vector>

enum class TKeyWindow { Main, Detection };

enum class TWindowKeyAction {
  NextRun,        // in the main window the button's own keys, which go on to it
  SavePicture,    // the window's picture as a PNG file
  CopyRun,        // the run as text, on the clipboard and the primary selection
  OpenDetection,  // opens the detection window, or raises it
  ShowAbout,
  StepSnr,  // Page Up and Page Down; Up and Down are the SNR field's own
  ToggleNoise,
  StepChannelRow,  // the detection window's channel row: its channel, density, target, taps and jitter
  SwitchView,      // a recording channel's view: the equalised samples, the read-back, the eye or the taps
  ClearEye,        // the eye diagram starts again from the shown run
  StepViterbi,     // the Viterbi detector a bit on through the shown run (Shift, back), past the end no more
  CloseWindow,
  Quit,
};

struct TWindowKey {
  TKeyWindow Window;
  TWindowKeyAction Action;
  std::string_view Keys;       // as --help and the man page name them, ", " between two: "C, Space"
  std::string_view Help;       // what they do, as --help and the man page say it
  bool InAboutBox;             // the About box names the main window's keys and the detection window's first ones
  std::string_view AboutKeys;  // the About box's words for the keys; empty: Keys
  std::string_view AboutHelp;  // the About box's words for what they do; empty: Help
};

std::span<const TWindowKey> WindowKeyTable();

// The table's rows of one window, in order.
std::vector<TWindowKey> KeysOfWindow(TKeyWindow window);

// "C, Alt+C, Space" as {"C", "Alt+C", "Space"}.
std::vector<std::string_view> KeyNames(std::string_view keys);
