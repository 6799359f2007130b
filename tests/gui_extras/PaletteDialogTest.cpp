// LoadPalette in the real open-file dialog on a private Xvfb: the dialog
// starts in the current directory, a user types a path and presses Return,
// and the chosen file ends up in the palette table.

#include <string>
#include <vector>

#include "testkit/harness/GuiTest.h"
#include "tests/gui_extras/PaletteDialogProbe.h"

namespace {

using namespace guitest;
using namespace palette_dialog;
namespace fs = std::filesystem;

TEST(PaletteDialog, APathTypedAndConfirmedWithReturnIsReadIntoThePaletteTable) {
  XServer server{serverOptionsForCurrentTest()};
  const fs::path start = server.scratchDir() / "start";
  std::vector<unsigned char> records, decoy(1024, 0x11);
  for (int i = 0; i < 256; ++i) records.insert(records.end(), {(unsigned char)i, (unsigned char)(255 - i), 0, 7});
  WriteFile(start / "palettes" / "chosen.pal", records);
  WriteFile(start / "color1.pal", decoy);  // what Return alone would load

  ChildProcess program = StartProbe(server, start);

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
