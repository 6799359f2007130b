// Breaking a box's text into lines: at spaces, after a path's slashes, inside
// a word only when it must, never inside a UTF-8 sequence.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/TextWrap.h"

namespace {

// One unit per character (a UTF-8 sequence is one character), 'W' three.
int CharacterWidth(const std::string& text) {
  int width = 0;
  // UTF-8 continuation bytes have the top bits 10 and add nothing, so the four bytes of
  // "w3\xC3\xBC" have width 3.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) width += c == 'W' ? 3 : 1;
  return width;
}

struct WrapCase {
  const char* name;
  std::string text;
  int maxWidth;
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup and names the case in a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WrapLinesTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLinesTest, BreaksWhereItShould) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(WrapLines(c.text, c.maxWidth, CharacterWidth), c.lines);
}

// At width 8, "one two " fits but the next letter does not, so the line ends at that space; at 7
// the space itself lies past the width and still serves as the break. "WWaa" at width 4 gives "W"
// because "WW" is 6 wide, then "Wa" at exactly 4. A 'W' at width 2 cannot fit at all and still
// gets its line.
INSTANTIATE_TEST_SUITE_P(
    TextWrap, WrapLinesTest,
    ::testing::Values(
        WrapCase{"fits", "short text", 20, {"short text"}},
        WrapCase{"at the last space that fits", "one two three", 8, {"one two", "three"}},
        WrapCase{"at a space right after the width", "one two three", 7, {"one two", "three"}},
        WrapCase{"spaces at a break are dropped", "word   next", 5, {"word", "next"}},
        WrapCase{"a path after a slash", "/tmp/aaaa/bbbb/cccc", 12, {"/tmp/aaaa/", "bbbb/cccc"}},
        WrapCase{"a word without breaks anywhere", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        WrapCase{"newlines end lines, empty ones kept", "a\n\nb", 10, {"a", "", "b"}},
        WrapCase{
            "a space before a slash wins", "Cannot replace /tmp/long/path", 18, {"Cannot replace", "/tmp/long/path"}},
        WrapCase{"UTF-8 sequences stay whole", "w3\xC3\xBC\xC3\xBC\xC3\xBC", 3, {"w3\xC3\xBC", "\xC3\xBC\xC3\xBC"}},
        WrapCase{"by width, not by bytes", "WWaa", 4, {"W", "Wa", "a"}},
        WrapCase{"a character wider than the line stands alone", "aWb", 2, {"a", "W", "b"}}),
    [](const auto& info) {
      // Test names may not hold spaces or punctuation, so "fits" stays and "UTF-8 sequences"
      // becomes "UTF_8_sequences". Two cases must still differ after this replacement.
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
