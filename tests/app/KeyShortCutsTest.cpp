// The key table as the forms' key handlers read it: every name a key the
// handler sees (or one it never sees), no key in two rows of a window, and the
// keys each window has always had doing what they did.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/text/WindowKeyTable.h"
#include "app/window/KeyShortCuts.h"

namespace {

// Function keys have consecutive virtual key codes, so F12 is VK_F1 + 11.
TEST(KeyShortCuts, NamesReadAsTheKeyHandlerSeesThem) {
  EXPECT_EQ(ShortCutNamed("Ctrl+S"), ShortCut('S', scCtrl));
  EXPECT_EQ(ShortCutNamed("Alt+C"), ShortCut('C', scAlt));
  EXPECT_EQ(ShortCutNamed("Ctrl+Shift+Q"), ShortCut('Q', scCtrl | scShift));
  EXPECT_EQ(ShortCutNamed("D"), ShortCut('D', 0));
  EXPECT_EQ(ShortCutNamed("F1"), ShortCut(VK_F1, 0));
  EXPECT_EQ(ShortCutNamed("F12"), ShortCut(VK_F1 + 11, 0));
  EXPECT_EQ(ShortCutNamed("Page Up"), ShortCut(VK_PRIOR, 0));
  EXPECT_EQ(ShortCutNamed("Page Down"), ShortCut(VK_NEXT, 0));
  EXPECT_EQ(ShortCutNamed("Space"), ShortCut(VK_SPACE, 0));
  EXPECT_EQ(ShortCutNamed("Escape"), ShortCut(VK_ESCAPE, 0));
  // Names that give no shortcut: F0 and F13 lie just outside F1 to F12, "Ctrl+" has a modifier but
  // no key, and "d" shows that letters are read by case.
  for (const char* none : {"Up", "click", "F13", "F0", "Ctrl+", "d", "Esc", ""})
    EXPECT_EQ(ShortCutNamed(none), std::nullopt) << none;
}

TEST(KeyShortCuts, EveryNameOfTheTableIsAKeyOrOneTheHandlerNeverSees) {
  // A row's Keys can hold several names, which KeyNames takes apart. A misspelt name in the table
  // fails here, because it neither reads as a shortcut nor is listed as one that has none.
  for (const TWindowKey& key : WindowKeyTable())
    for (const std::string_view name : KeyNames(key.Keys))
      EXPECT_TRUE(ShortCutNamed(name) || NamesNoShortCut(name)) << key.Keys << ": " << name;
}

TEST(KeyShortCuts, NoKeyIsInTwoRowsOfAWindow) {
  // One set per window, so the same key may serve both windows but only one row of each. Names
  // without a shortcut are skipped, as there is nothing in them to clash.
  std::map<TKeyWindow, std::set<TShortCut>> seen;
  for (const TWindowKey& key : WindowKeyTable())
    for (const std::string_view name : KeyNames(key.Keys))
      if (const std::optional<TShortCut> shortCut = ShortCutNamed(name)) {
        EXPECT_TRUE(seen[key.Window].insert(*shortCut).second) << name << " twice";
      }
}

struct TKeyCase {
  TKeyWindow window;
  TShortCut key;
  // An empty action expects FindWindowKey to return null.
  std::optional<TWindowKeyAction> action;  // none: the key goes on to the form
};

class KeyActions : public testing::TestWithParam<TKeyCase> {};

TEST_P(KeyActions, TheKeyFindsItsRow) {
  const TKeyCase& c = GetParam();
  const TWindowKey* row = FindWindowKey(c.window, c.key);
  // The message reads row->Keys only when the check fails, which is when row is not null. The
  // return keeps the empty action from being dereferenced below.
  if (!c.action) {
    EXPECT_EQ(row, nullptr) << row->Keys;
    return;
  }
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Action, *c.action) << row->Keys;
}

using enum TKeyWindow;
using enum TWindowKeyAction;

// Modifiers must match exactly, and a key can mean different things in the two windows. D opens
// detection from Main; in Detection it steps the channel row with or without Shift, and with Ctrl
// it has no row.
INSTANTIATE_TEST_SUITE_P(
    HandledKeys, KeyActions,
    testing::Values(
        TKeyCase{Main, ShortCut('S', scCtrl), SavePicture}, TKeyCase{Main, ShortCut('C', scCtrl), CopyRun},
        TKeyCase{Main, ShortCut('D', 0), OpenDetection}, TKeyCase{Main, ShortCut(VK_F1, 0), ShowAbout},
        TKeyCase{Main, ShortCut('Q', scCtrl), Quit}, TKeyCase{Main, ShortCut('C', 0), NextRun},
        TKeyCase{Main, ShortCut(VK_SPACE, 0), NextRun}, TKeyCase{Main, ShortCut(VK_ESCAPE, 0), {}},
        TKeyCase{Main, ShortCut('N', 0), {}}, TKeyCase{Main, ShortCut('S', 0), {}},
        TKeyCase{Main, ShortCut('Q', scCtrl | scShift), {}}, TKeyCase{Detection, ShortCut('C', 0), NextRun},
        TKeyCase{Detection, ShortCut(VK_SPACE, 0), NextRun}, TKeyCase{Detection, ShortCut('N', 0), ToggleNoise},
        TKeyCase{Detection, ShortCut(VK_PRIOR, 0), StepSnr}, TKeyCase{Detection, ShortCut(VK_NEXT, 0), StepSnr},
        TKeyCase{Detection, ShortCut('C', scCtrl), CopyRun}, TKeyCase{Detection, ShortCut('S', scCtrl), SavePicture},
        TKeyCase{Detection, ShortCut(VK_ESCAPE, 0), CloseWindow}, TKeyCase{Detection, ShortCut('Q', scCtrl), Quit},
        TKeyCase{Detection, ShortCut('D', 0), StepChannelRow},
        TKeyCase{Detection, ShortCut('D', scShift), StepChannelRow}, TKeyCase{Detection, ShortCut('V', 0), SwitchView},
        TKeyCase{Detection, ShortCut('D', scCtrl), {}}, TKeyCase{Detection, ShortCut(VK_F1, 0), {}},
        TKeyCase{Detection, ShortCut('C', scAlt), {}}));

}  // namespace
