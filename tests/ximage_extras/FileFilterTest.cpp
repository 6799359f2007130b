// The dialog's Filter as FLTK's chooser takes it, with patterns that carry
// both cases of every letter (FLTK folds case in some builds, not in others).

#include <fnmatch.h>
#include <gtest/gtest.h>

#include "platform/FileFilter.h"

namespace {

TEST(ChooserPattern, SpellsEveryLetterInBothCases) {
  struct Case {
    const char* patterns;
    const char* expected;
  };
  const Case cases[] = {
      {"*.PAL", "*.[Pp][Aa][Ll]"},
      {"*.pal", "*.[Pp][Aa][Ll]"},
      {"color?.Pal", "[Cc][Oo][Ll][Oo][Rr]?.[Pp][Aa][Ll]"},
      {"*.PAL;*.ACT", "{*.[Pp][Aa][Ll],*.[Aa][Cc][Tt]}"},
      {" *.PAL ; ", "*.[Pp][Aa][Ll]"},
      {"*.*", "*"},
      {"*.PAL;*.*", "*"},
      {"", "*"},
      {"a{1},2.PAL", "[Aa]?1??2.[Pp][Aa][Ll]"},  // FLTK's special characters match any character
      {"*_2.PAL", "*_2.[Pp][Aa][Ll]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooserPattern(c.patterns), c.expected) << c.patterns;
}

TEST(ChooserPattern, MatchesNamesOfEitherCaseAndNothingElse) {
  const AnsiString pattern = ChooserPattern("*.PAL");
  for (const char* name : {"color1.pal", "COLOR1.PAL", "x.Pal", ".pAL"})
    EXPECT_EQ(fnmatch(pattern.c_str(), name, 0), 0) << name;
  for (const char* name : {"color1.pa", "color1.pals", "color1_pal", "pal"})
    EXPECT_NE(fnmatch(pattern.c_str(), name, 0), 0) << name;
}

TEST(ChooserFilter, GivesOneDescribedEntryPerFileType) {
  struct Case {
    const char* filter;
    const char* expected;
  };
  const Case cases[] = {
      // The chooser takes the pattern from the first parenthesis on.
      {"Palette files (*.pal)|*.PAL", "Palette files [*.pal] (*.[Pp][Aa][Ll])"},
      {"Palettes|*.PAL|All files|*.*", "Palettes (*.[Pp][Aa][Ll])\tAll files (*)"},
      {"|*.PAL", "*.PAL (*.[Pp][Aa][Ll])"},
      {"Tom & Jerry|*.TJ", "Tom && Jerry (*.[Tt][Jj])"},
      {"", "*"},
      {"Only a description", "*"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooserFilter(c.filter), c.expected) << c.filter;
}

}  // namespace
