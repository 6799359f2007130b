#pragma once
// What the detection window's tests share: the program started with its
// detection window open, on a screen wide enough for both windows side by
// side, and what they read from it: the lines Ctrl+C copies, one line's value,
// the numbers in it. E2PR4SIM_PATH names the program, as in every GUI test.

#include <sstream>
#include <string>
#include <vector>

#include "testkit/ExpectedPicture.h"
#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiTest.h"

namespace detection_session {

constexpr const char* kTitle = "E2PR4 Signal Simulator: Detection";

struct DetectionSession {
  // args: the program's, e.g. {"--snr", "12"}; the window is focused.
  explicit DetectionSession(const std::vector<std::string>& args)
      : program(Options(), E2PR4SIM_PATH, args), window(program.server.waitForWindow(kTitle)) {
    window.waitUntilViewable();
    window.focus();
  }
  static guitest::XServer::Options Options() {
    guitest::XServer::Options options = guitest::serverOptionsForCurrentTest();
    options.screen = "2400x1200x24";
    return options;
  }
  // C in the detection window; the run shows in the main window's plot too.
  void Run() {
    window.key("c");
    program.WaitForPlot(expected::Plot(++runs));
  }
  // The lines Ctrl+C copies, once the clipboard holds other lines than `previous`.
  std::string Copy(const std::string& previous = "") {
    window.key("ctrl+c");
    std::string text;
    guitest::waitUntil("the copied lines", program.server.timeout(), [&] {
      const guitest::ToolResult result = program.server.runTool({"xclip", "-o", "-selection", "clipboard"});
      text = result.out;
      return result.exitCode == 0 && !text.empty() && text != previous;
    });
    return text;
  }
  RunningProgram program;
  guitest::ClientWindow window;
  int runs = 0;
};

// The value after ": " on the line that starts with `name` and then ':' or ' '
// ("Equaliser Taps" names "Equaliser Taps (delay 6): ..."); empty without one.
inline std::string Field(const std::string& lines, const std::string& name) {
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name, 0) == 0 && line.size() > name.size() && (line[name.size()] == ':' || line[name.size()] == ' '))
      return line.substr(line.find(": ") + 2);
  return {};
}

inline std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> values;
  for (double value; in >> value;) values.push_back(value);
  return values;
}

inline std::string BitText(const std::vector<std::uint8_t>& bits) {
  std::string text;
  for (std::uint8_t bit : bits) text += static_cast<char>('0' + bit);
  return text;
}

}  // namespace detection_session
