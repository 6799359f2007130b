// Text files read back within bounds: the lines as they stand, and a refusal
// at the first line past a bound, whatever follows it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/BoundedTextFile.h"
#include "tests/files/ScratchFolder.h"

namespace {

constexpr TTextBounds kSmall{4, 3, "a small table"};

// The lines read, each with '$' where its line end was; or the refusal.
std::string ReadBack(const std::filesystem::path& file, const TTextBounds& bounds) {
  std::string shown;
  try {
    BoundedTextFile text(file, bounds);
    std::string_view line;
    for (std::size_t number = 1; text.NextLine(line); ++number) {
      EXPECT_EQ(text.LineNumber(), number);
      shown.append(line).append(text.LineEnded() ? "$|" : "|");
    }
  } catch (const FileReadError& e) {
    shown.append("refused: ").append(e.what());
  }
  return shown;
}

TEST(BoundedTextFile, ReadsLinesWithinItsBoundsAndRefusesTheFirstPastThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"a\nbb\n", "a$|bb$|"},
      {"a\n\nlast", "a$|$|last|"},    // a last line without its end
      {"abcd\nabcd", "abcd$|abcd|"},  // as long as allowed
      {"abcde\n", "refused: line 1 is longer than 4 bytes: not a small table"},
      {"a\nabcdefgh", "a$|refused: line 2 is longer than 4 bytes: not a small table"},
      {"1\n2\n3\nlast", "1$|2$|3$|last|"},  // a last line without an end is not counted
      {"1\n2\n3\n4\n", "1$|2$|3$|refused: more than 3 lines: not a small table"},
  };
  for (const auto& [text, read] : cases) {
    ScratchFolder folder;
    Put(folder / "t.csv", text);
    EXPECT_EQ(ReadBack(folder / "t.csv", kSmall), read) << text;
  }
}

// A line past its bound is refused without reading on: a reader that went on
// to the end of the file would never return.
TEST(BoundedTextFile, AnEndlessFileIsRefusedAtOnce) {
  EXPECT_EQ(ReadBack("/dev/zero", {1 << 20, 10, "a table"}),
            "refused: line 1 is longer than 1048576 bytes: not a table");
}

TEST(BoundedTextFile, AFileThatCannotBeReadSaysWhy) {
  ScratchFolder folder;
  EXPECT_EQ(ReadBack(folder.path(), kSmall), "refused: cannot read it: it is a folder");
  EXPECT_EQ(ReadBack(folder / "none.csv", kSmall), "refused: cannot read it: No such file or directory");
}

TEST(BoundedTextFile, ReadsAWholeTextBackAsItStands) {
  ScratchFolder folder;
  const std::string texts[] = {"", "a\n", "a\n\nb", std::string(3 * (1 << 16) + 7, 'x') + "\nend\n"};
  for (const std::string& text : texts) {
    Put(folder / "t.csv", text);
    EXPECT_EQ(ReadBoundedText(folder / "t.csv", {}), text) << text.size() << " bytes";
  }
}

}  // namespace
