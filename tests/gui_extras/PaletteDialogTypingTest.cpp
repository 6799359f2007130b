// The real open-file dialog of LoadPalette, typed into at a person's pace
// (150 ms a key) and confirmed with Return: the name reaches the loader
// exactly as typed, whether relative, absolute or with spaces.

#include <string>
#include <vector>

#include "testkit/harness/GuiTest.h"
#include "tests/gui_extras/PaletteDialogProbe.h"

namespace {

using namespace guitest;
using namespace palette_dialog;
namespace fs = std::filesystem;

struct TypedName {
  const char* label;
  const char* file;  // below the start folder
  bool absolute;     // typed as the full path instead of relative to the start folder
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
  WriteFile(start / "color1.pal", decoy);            // what the dialog proposes
  WriteFile(start / "colours" / "warm.pal", decoy);  // a name a completion may run into
  ChildProcess program = StartProbe(server, start);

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
