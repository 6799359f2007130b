#pragma once
// Steps the tests of the window's keys and its dialogs share: the program
// started in a folder of the test's own (at a display scale, with a home folder
// of the test's own), the window left to settle, the save dialog answered, a
// saved picture read back.

#include <filesystem>
#include <string>

#include "testkit/harness/GuiHarness.h"

namespace saving {

// The program on a server of its own, started through the shell with `folder`
// as its current directory and E2PR4_SCALE set to `scale`; its first frame shown.
struct ProgramInFolder {
  // An empty `home` keeps the test's own HOME.
  explicit ProgramInFolder(const std::filesystem::path& folder, int scale = 1,
                           const std::string& screen = "1280x1024x24", const std::filesystem::path& home = {});

  // Presses C and waits for run `runsAfter` on the plot.
  void Press(int runsAfter) const;
  // Ctrl+S with the focus on the window.
  void SaveKey() const;

  int scale;
  guitest::XServer server;
  guitest::ChildProcess process;
  guitest::ClientWindow window;
};

// Waits until a window's picture stays the same for a while: a key press
// shows the button down for a moment after the run is drawn, a dialog may
// still be filling itself in.
void WaitUntilSettled(const guitest::ClientWindow& window, const guitest::XServer& server);

// The save dialog, shown and focused.
guitest::ClientWindow SaveDialog(const guitest::XServer& server);
// Answers the save dialog with its proposal.
void AcceptSaveDialog(const guitest::XServer& server);
// A box captioned `caption`, shown.
guitest::ClientWindow ShownBox(const guitest::XServer& server, const std::string& caption);
// Presses `key` in a box or dialog and waits until it has gone.
void Answer(const guitest::ClientWindow& box, const std::string& key);
// A file holding `content` that no one may write.
void ReadOnlyFile(const std::filesystem::path& path, const std::string& content);
// A PNG file as RGB pixels, decoded by ImageMagick.
guitest::Image ReadPicture(const guitest::XServer& server, const std::filesystem::path& png);

}  // namespace saving
