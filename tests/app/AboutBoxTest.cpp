#include <gtest/gtest.h>

#include "app/text/WindowKeyTable.h"
#include "app/window/AboutBox.h"

TEST(AboutBox, NamesTheVersionTheKeysAndTheLicence) {
  const std::string text = AboutText("9.8.7");
  EXPECT_TRUE(text.starts_with("E2PR4 Signal Simulator 9.8.7\n")) << text;
  for (const TWindowKey& key : WindowKeyTable()) {
    if (!key.InAboutBox) continue;
    const std::string_view keys = key.AboutKeys.empty() ? key.Keys : key.AboutKeys;
    const std::string_view help = key.AboutHelp.empty() ? key.Help : key.AboutHelp;
    EXPECT_NE(text.find(std::string(keys) + ": " + std::string(help)), std::string::npos) << keys << ": " << help;
  }
  EXPECT_TRUE(text.ends_with("MIT License. Copyright (c) The E2PR4 Signal Simulator authors.")) << text;
  for (char c : text) EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << "plain text the box shows as is";
}

// The main window's keys one a line, in the table's order; the detection window's beside D, in the
// words the box has always shown (its picture is kept in docs/), though they come from the key table now.
TEST(AboutBox, ListsTheMainWindowsKeysOneALineAndTheDetectionWindowsBesideD) {
  const std::string text = AboutText("1.0.0");
  std::size_t previous = 0;
  for (const TWindowKey& key : KeysOfWindow(TKeyWindow::Main)) {
    std::string line(1, '\n');
    line.append(key.AboutKeys.empty() ? key.Keys : key.AboutKeys).append(": ");
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_GT(at, previous) << line << " out of the table's order";
    previous = at;
  }
  const std::size_t d = text.find("\nD: ");
  ASSERT_NE(d, std::string::npos);
  const std::string dLine = text.substr(d + 1, text.find('\n', d + 1) - d - 1);
  EXPECT_EQ(dLine,
            "D: the detection window (C or space: a run; Up, Down, Page Up, Page Down: the SNR; N: noise off or on; "
            "H, D, T, K, J (with Shift, back): the channel row; V: the view; E: clear the eye; Escape: close it)");
}
