/*
 * Drives the program on its own X server for tests that save pictures and answer dialogs.
 * Constructing ProgramInFolder returns only once the first frame shows, so the other steps can
 * send keys straight away. The dialog steps find a window by its caption and wait until it is
 * viewable before a key goes to it.
 */
#include "tests/gui/SavingSteps.h"

#include <fstream>
#include <thread>
#include <utility>

#include "testkit/ExpectedPicture.h"
#include "testkit/ScaledPicture.h"
#include "testkit/harness/GuiTest.h"

namespace saving {

using namespace guitest;
namespace fs = std::filesystem;

namespace {

// The scale is set even when it is 1, so the setting decides and not the screen's Xft.dpi.
Environment ProgramEnvironment(int scale, const fs::path& home) {
  Environment env{{"E2PR4_SCALE", std::to_string(scale)}};
  if (!home.empty()) env.emplace_back("HOME", home.string());
  return env;
}

XServer::Options ServerOptions(const std::string& screen) {
  XServer::Options options = serverOptionsForCurrentTest();
  options.screen = screen;
  return options;
}

}  // namespace

// The members initialise in declaration order: the launch needs the server, and the wait for the
// window needs the launched program. The folder and program reach the shell as $1 and $2, so
// spaces in a path do no harm, and exec makes the process the program itself rather than a shell
// around it.
ProgramInFolder::ProgramInFolder(const fs::path& folder, int scale, const std::string& screen, const fs::path& home)
    : scale(scale),
      server(ServerOptions(screen)),
      process(server.launch("/bin/sh", {"-c", "cd \"$1\" && exec \"$2\"", "sh", folder.string(), E2PR4SIM_PATH},
                            ProgramEnvironment(scale, home))),
      window(server.waitForWindow(expected::kCaption)) {
  scaled::WaitForFirstFrame(window, scale);
}

// Presses once; runsAfter counts the runs since the start, so a second press expects 2.
void ProgramInFolder::Press(int runsAfter) const {
  window.focus();
  window.key("c");
  scaled::WaitForPlot(window, expected::Plot(runsAfter), scale, server.timeout());
}

void ProgramInFolder::SaveKey() const {
  window.focus();
  window.key("ctrl+s");
}

void WaitUntilSettled(const ClientWindow& window, const XServer& server) {
  const Rect client = window.geometry();
  Image last = window.grab({0, 0, client.width, client.height});
  waitUntil("the window's picture to settle", server.timeout(), [&] {
    // Without the pause two grabs could match merely because nothing had time to change.
    std::this_thread::sleep_for(Millis{250});
    Image now = window.grab({0, 0, client.width, client.height});
    const bool same = CountDifferences(now, last) == 0;
    // Each grab is compared with the one before it, not with the first, so a picture that changes
    // and then rests still counts as settled.
    last = std::move(now);
    return same;
  });
}

ClientWindow SaveDialog(const XServer& server) {
  const ClientWindow dialog = server.waitForWindow("Save Picture");
  dialog.waitUntilViewable();
  dialog.focus();
  return dialog;
}

void AcceptSaveDialog(const XServer& server) {
  const ClientWindow dialog = SaveDialog(server);
  dialog.key("Return");
  dialog.waitUntilGone();
}

ClientWindow ShownBox(const XServer& server, const std::string& caption) {
  const ClientWindow box = server.waitForWindow(caption);
  box.waitUntilViewable();
  return box;
}

void Answer(const ClientWindow& box, const std::string& key) {
  box.focus();
  box.key(key);
  box.waitUntilGone();
}

void ReadOnlyFile(const fs::path& path, const std::string& content) {
  // The unnamed stream closes at the end of this statement, so the content is written before the
  // permissions change.
  std::ofstream(path, std::ios::binary) << content;
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

Image ReadPicture(const XServer& server, const fs::path& png) {
  const fs::path ppm = server.scratchDir() / "picture.ppm";
  // The prefixes fix both formats whatever the file names say; dropping alpha and using depth 8
  // leaves plain 8-bit RGB to compare.
  server.runTool({kImageMagickConvert, "png:" + png.string(), "-alpha", "off", "-depth", "8", "ppm:" + ppm.string()});
  return Image::readPpm(ppm);
}

}  // namespace saving
