// Text of the class library on its way to the screen: UTF-8 (file names, and
// messages quoting them) is shown as it is, Latin-1 text converted once.

#include <gtest/gtest.h>

#include <string>

#include "platform/FltkSupport.h"

namespace {

struct ConversionCase {
  const char* what;
  std::string text;
  std::string shown;
};

TEST(TextConversion, Utf8StaysAndLatin1IsConvertedOnce) {
  const ConversionCase cases[] = {
      {"ASCII", "Cannot write /tmp/a.png", "Cannot write /tmp/a.png"},
      {"a UTF-8 folder name", "/tmp/w3\xC3\xBC/x.png", "/tmp/w3\xC3\xBC/x.png"},
      {"UTF-8 of three and four bytes", "\xE2\x80\xA6 \xF0\x9F\x98\x80", "\xE2\x80\xA6 \xF0\x9F\x98\x80"},
      {"the macron of the bar line, Latin-1", "\xAF", "\xC2\xAF"},
      {"a Latin-1 u umlaut", "w3\xFC", "w3\xC3\xBC"},
      {"a lead byte without its continuation", "\xC3(", "\xC3\x83("},
      {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
      {"cut short at the end", "ab\xE2\x80", "ab\xC3\xA2\xC2\x80"},
  };
  for (const ConversionCase& c : cases) EXPECT_EQ(AnsiToUtf8(c.text), c.shown) << c.what;
}

}  // namespace
