#include <gtest/gtest.h>

#include "messages/MessageText.h"

namespace {

struct TEscapeCase {
  std::string text, shown;
};

class EscapedForMessageCases : public testing::TestWithParam<TEscapeCase> {};

TEST_P(EscapedForMessageCases, ShowsControlBytesAsEscapesAndKeepsPrintableText) {
  EXPECT_EQ(EscapedForMessage(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapedForMessageCases,
    testing::Values(TEscapeCase{"plain dir/run.csv", "plain dir/run.csv"}, TEscapeCase{"a\nb", "a\\nb"},
                    TEscapeCase{"a\r\tb", "a\\r\\tb"}, TEscapeCase{"\x1b[31mred", "\\x1b[31mred"},
                    TEscapeCase{std::string("nul\0x", 5), "nul\\x00x"}, TEscapeCase{"del\x7f", "del\\x7f"},
                    // UTF-8 stays readable; C1 controls (U+009B is a one-byte CSI) and broken UTF-8 do not pass.
                    TEscapeCase{"w3\xc3\xbc", "w3\xc3\xbc"}, TEscapeCase{"\xe2\x82\xac 5", "\xe2\x82\xac 5"},
                    TEscapeCase{"\xc2\x9b"
                                "2J",
                                "\\xc2\\x9b2J"},
                    TEscapeCase{"\x9b"
                                "2J",
                                "\\x9b2J"},
                    TEscapeCase{"cut \xe2\x82", "cut \\xe2\\x82"}, TEscapeCase{"\xc0\xaf", "\\xc0\\xaf"},
                    TEscapeCase{"\xed\xa0\x80", "\\xed\\xa0\\x80"}));

TEST(QuotedForMessage, QuotesTheEscapedText) { EXPECT_EQ(QuotedForMessage("x\ny"), "'x\\ny'"); }

// Exactly the bytes EscapedForMessage shows as \xHH for not being UTF-8 (controls are UTF-8).
TEST(IsValidUtf8, TakesWellFormedTextOnly) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain\tand\x1b controls", true},
      {"w3\xc3\xbc \xe2\x82\xac \xf0\x9f\x99\x82", true},
      {"\xf4\x8f\xbf\xbf", true},   // U+10FFFF, the last code point
      {"l\xfe", false},             // never in UTF-8
      {"cut \xe2\x82", false},      // a sequence cut short
      {"\xc0\xaf", false},          // an overlong '/'
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80 alone", false},        // a continuation byte with no lead
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << EscapedForMessage(text);
}

}  // namespace
