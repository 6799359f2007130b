// The real open-file dialog of LoadPalette, typed into at a person's pace
// (150 ms a key) and confirmed with Return: the name reaches the loader
// exactly as typed, whether relative, absolute or with spaces.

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

std::map<std::string, std::string> Report(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  return values;
}

struct TypedName {
  const char* label;
  const char* file;   // below the start folder
  bool absolute;      // typed as the full path instead of relative to the start folder
};

class PaletteDialogTyping : public ::testing::TestWithParam<TypedName> {};

TEST_P(PaletteDialogTyping, TheNameTypedReachesTheLoaderExactly) {
  const TypedName& c = GetParam();
  XServer server{serverOptionsForCurrentTest()};
  const fs::path start = server.scratchDir() / "start";
  std::vector<unsigned char> records, decoy(1024, 0x11);
  for (int i = 0; i < 256; ++i) records.insert(records.end(), {(unsigned char)(255 - i), (unsigned char)i, 9, 3});
  const fs::path chosen = start / c.file;
  WriteFile(chosen, records);
  WriteFile(start / "color1.pal", decoy);  // what the dialog proposes
  WriteFile(start / "colours" / "warm.pal", decoy);  // a name a completion may run into
  ChildProcess program =
      server.launch(PALETTE_DIALOG_PROGRAM, {start.string()}, {{"HOME", (server.scratchDir() / "home").string()}});

  ClientWindow dialog = server.waitForWindow("Open Palette File");
  dialog.waitUntilViewable();
  dialog.focus();
  const std::string typed = c.absolute ? chosen.string() : std::string(c.file);
  server.runTool({"xdotool", "type", "--delay", "150", typed}, Millis(typed.size() * 150 + 10000));
  dialog.capture("typed.png");
  dialog.key("Return");
  ASSERT_EQ(program.waitForExit(), 0) << program.readStderr();

  const auto report = Report(program.readStdout());
  EXPECT_EQ(report.at("PalFileName"), chosen.string());
  EXPECT_EQ(report.at("PalTable"), Hex(records));
}

INSTANTIATE_TEST_SUITE_P(Names, PaletteDialogTyping,
                         ::testing::Values(TypedName{"Relative", "sub/size1023.pal", false},
                                           TypedName{"Absolute", "deep/er/size1024.pal", true},
                                           TypedName{"WithSpaces", "my palettes/warm colours.pal", false}),
                         [](const ::testing::TestParamInfo<TypedName>& info) { return std::string(info.param.label); });

}  // namespace
