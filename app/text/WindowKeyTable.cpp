/*
 * Holds the windows' keys in one constant table and hands it out whole, by window, or split into
 * single key names. The rows view string literals, so their texts stay valid for the whole run of
 * the program, also in the copies KeysOfWindow makes. KeyNames splits at a comma and a space, so a
 * row's Keys must keep to exactly that separator.
 */
#include "app/text/WindowKeyTable.h"

#include <array>

namespace {

using enum TKeyWindow;
using enum TWindowKeyAction;

// The order of the rows counts, since KeysOfWindow keeps it. NextRun, Quit and others occur under
// both windows, so an action alone does not pick out a row. Neighbouring literals join into one
// string: without the ", " that ends the first part of StepChannelRow's keys, "Ctrl+T" and
// "Ctrl+Shift+T" would run together into one name.
constexpr std::array kWindowKeys{
    TWindowKey{Main, NextRun, "C, Alt+C, Space, click", "the next run", true,
               "C, Alt+C, space or a click on the button", ""},
    TWindowKey{Main, SavePicture, "Ctrl+S", "save the picture as a PNG file", true, "", ""},
    TWindowKey{Main, CopyRun, "Ctrl+C", "copy the run as text", true, "", ""},
    TWindowKey{Main, OpenDetection, "D", "open the detection window, or raise it", true, "", "the detection window"},
    TWindowKey{Main, ShowAbout, "F1", "about the program", true, "", "this box"},
    TWindowKey{Main, Quit, "Ctrl+Q", "quit", true, "", ""},
    TWindowKey{Detection, NextRun, "C, Space", "the next run, as the main window's button", true, "C or space",
               "a run"},
    TWindowKey{Detection, StepSnr, "Up, Down, Page Up, Page Down", "the SNR by 0.5 or 3 dB", true, "", "the SNR"},
    TWindowKey{Detection, ToggleNoise, "N", "the noise off and back on", true, "", "noise off or on"},
    TWindowKey{Detection, StepChannelRow,
               "H, Shift+H, D, Shift+D, T, Shift+T, K, Shift+K, J, Shift+J, Ctrl+H, Ctrl+Shift+H, Ctrl+T, "
               "Ctrl+Shift+T",
               "the channel row a step on (with Shift, back): H the channel, D the density, T the target, K the "
               "equaliser's taps, J the jitter; Ctrl+H and Ctrl+T step through every channel and target, the erf "
               "channel and the PR2 and PR1221 targets too",
               true, "H, D, T, K, J (with Shift, back)", "the channel row"},
    TWindowKey{Detection, SwitchView, "V",
               "a recording channel's view, in turn: the equalised samples, the read-back, the eye diagram, the "
               "equaliser's taps",
               true, "", "the view"},
    TWindowKey{Detection, ClearEye, "E", "clear the eye diagram: it starts again from the shown run", true, "",
               "clear the eye"},
    TWindowKey{Detection, StepViterbi, "S, Shift+S",
               "step the Viterbi detector through the shown run a bit at a time (with Shift, back): each state's "
               "metric, the branches into it with their branch metrics, the survivors and where they merge; at the "
               "end the traceback; S past the end leaves the steps",
               false, "", ""},
    TWindowKey{Detection, CopyRun, "Ctrl+C",
               "copy the run as text: the SNR, the samples, both detectors' bits and their errors", false, "", ""},
    TWindowKey{Detection, SavePicture, "Ctrl+S", "save the window's picture as a PNG file", false, "", ""},
    TWindowKey{Detection, CloseWindow, "Escape", "close this window only", true, "", "close it"},
    TWindowKey{Detection, Quit, "Ctrl+Q", "quit the program", false, "", ""},
};

}  // namespace

std::span<const TWindowKey> WindowKeyTable() { return kWindowKeys; }

// Returns copies of the rows, which the caller may change without touching the table.
std::vector<TWindowKey> KeysOfWindow(TKeyWindow window) {
  std::vector<TWindowKey> keys;
  for (const TWindowKey& key : kWindowKeys)
    if (key.Window == window) keys.push_back(key);
  return keys;
}

// The names are views into the text passed in, which must outlive them. Text without a separator,
// even empty text, gives exactly one name.
std::vector<std::string_view> KeyNames(std::string_view keys) {
  constexpr std::string_view kBetween = ", ";
  std::vector<std::string_view> names;
  while (true) {
    const std::size_t end = keys.find(kBetween);
    // At the last name `end` is npos and substr takes all that is left, so the name is stored
    // before the loop is left. For "C, Space" the first find gives 1: "C" is stored, three
    // characters are dropped, and "Space" follows on the second pass.
    names.push_back(keys.substr(0, end));
    if (end == std::string_view::npos) return names;
    keys.remove_prefix(end + kBetween.size());
  }
}
