// LoadPalette in the real open-file dialog on a private Xvfb: the dialog
// starts in the current directory, a user types a path and presses Return,
// and the chosen file ends up in the palette table.

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/harness/GuiTest.h"

namespace {

using namespace guitest;
namespace fs = std::filesystem;

std::string Hex(const std::vector<unsigned char>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 15]};
  return out;
}

void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// "Key=value" lines of the program's output.
std::map<std::string, std::string> Report(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  return values;
}

TEST(PaletteDialog, APathTypedAndConfirmedWithReturnIsReadIntoThePaletteTable) {
  XServer server{serverOptionsForCurrentTest()};
  const fs::path start = server.scratchDir() / "start";
  std::vector<unsigned char> records, decoy(1024, 0x11);
  for (int i = 0; i < 256; ++i) records.insert(records.end(), {(unsigned char)i, (unsigned char)(255 - i), 0, 7});
  WriteFile(start / "palettes" / "chosen.pal", records);
  WriteFile(start / "color1.pal", decoy);  // what Return alone would load

  // FLTK's chooser keeps its settings under HOME: give it one of its own.
  ChildProcess program =
      server.launch(PALETTE_DIALOG_PROGRAM, {start.string()}, {{"HOME", (server.scratchDir() / "home").string()}});

  ClientWindow dialog = server.waitForWindow("Open Palette File");
  dialog.waitUntilViewable();
  dialog.focus();
  dialog.type("palettes/chosen.pal");
  dialog.capture("typed.png");
  dialog.key("Return");
  ASSERT_EQ(program.waitForExit(), 0) << program.readStderr();

  const auto report = Report(program.readStdout());
  EXPECT_EQ(report.at("PalFileName"), (start / "palettes" / "chosen.pal").string());
  EXPECT_EQ(report.at("PalTable"), Hex(records));
  EXPECT_EQ(report.at("CurrentDirectory"), (start / "palettes").string()) << "the current directory follows the choice";
}

}  // namespace
