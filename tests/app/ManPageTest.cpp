// The man page against the key table: every key of the windows in its
// section (KEYS, DETECTION WINDOW) with what it does, and the environment the
// program reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/text/WindowKeyTable.h"

namespace {

// A paragraph of the page: the tag of a .TP and the text under it.
struct TParagraph {
  // The one line after .TP, as plain text.
  std::string tag;
  // The lines under the tag, joined by single spaces, so a phrase that wraps in the source can
  // still be found.
  std::string body;
};

using TSections = std::map<std::string, std::vector<TParagraph>>;

// Applies the escapes one at a time over the whole text. The search resumes after the replacement,
// so written text is not matched again by the same escape, and two font changes in a row are both
// removed.
std::string Unescaped(std::string text) {
  static const std::vector<std::pair<std::string, std::string>> kEscapes{
      {"\\-", "-"}, {"\\(ha", "^"}, {"\\(mu", "x"}, {"\\(+-", "+-"}, {"\\(rs", "\\"}, {"\\(co", "(c)"},
      {"\\fR", ""}, {"\\fP", ""},   {"\\fI", ""},   {"\\fB", ""},    {"\\&", ""}};
  for (const auto& [escape, plain] : kEscapes)
    for (std::size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at + plain.size()))
      text.replace(at, escape.size(), plain);
  return text;
}

// The words of a font request (.B, .BR, ...), quoted ones whole.
std::vector<std::string> RequestWords(const std::string& rest) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < rest.size()) {
    if (rest[at] == ' ') {
      ++at;
    } else if (rest[at] == '"') {
      // A quote that is never closed takes the rest of the line: substr clips the oversized
      // length, and at moves to the end so the loop stops.
      const std::size_t end = rest.find('"', at + 1);
      words.push_back(rest.substr(at + 1, end - at - 1));
      at = end == std::string::npos ? rest.size() : end + 1;
    } else {
      // The last word has no space after it; min turns npos into the line's end.
      const std::size_t end = std::min(rest.find(' ', at), rest.size());
      words.push_back(rest.substr(at, end - at));
      at = end;
    }
  }
  return words;
}

// A line as the reader sees it: font requests joined, escapes written out. Empty for other requests.
std::string PlainLine(const std::string& line) {
  if (!line.starts_with(".")) return Unescaped(line);
  const std::size_t space = line.find(' ');
  const std::string request = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  static const std::vector<std::string> kAlternating{"BR", "RB", "BI", "IB", "IR", "RI"};
  std::string joined;
  const bool alternating = std::find(kAlternating.begin(), kAlternating.end(), request) != kAlternating.end();
  // Requests that are not font requests print nothing here, and AppendWords skips the empty
  // result.
  if (!alternating && request != "B" && request != "I") return "";
  // Alternating requests set their words without spaces between them, so spaces show only where
  // quoted; .B and .I put one space between words.
  for (const std::string& word : RequestWords(rest)) joined += (joined.empty() || alternating ? "" : " ") + word;
  return Unescaped(joined);
}

void AppendWords(std::string& text, const std::string& line) {
  if (line.empty()) return;
  if (!text.empty()) text += ' ';
  text += line;
}

// Reads the page line by line as a small state machine: .SH opens a section, .TP starts a
// paragraph, the next line is its tag and the lines after that its body. Tags and bodies are only
// expected after a .TP inside a section, so back() has a paragraph to refer to.
TSections ReadManPage() {
  std::ifstream page(E2PR4_MAN_PAGE);
  EXPECT_TRUE(page) << E2PR4_MAN_PAGE;
  TSections sections;
  // Points into the map, whose elements stay in place when others are added.
  std::vector<TParagraph>* section = nullptr;
  enum class TExpecting { Nothing, Tag, Body } expecting = TExpecting::Nothing;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH ")) {
      std::string title;
      for (const std::string& word : RequestWords(line.substr(4))) title += (title.empty() ? "" : " ") + word;
      section = &sections[title];
      expecting = TExpecting::Nothing;
    } else if (line == ".TP" && section) {
      section->push_back({});
      expecting = TExpecting::Tag;
    } else if (line.starts_with(".PP") || line.starts_with(".RS") || line.starts_with(".RE") ||
               line.starts_with(".IP")) {
      // These requests end the paragraph being collected, so text after them is not credited to
      // the last tag; collecting starts again at the next .TP.
      expecting = TExpecting::Nothing;
    } else if (expecting == TExpecting::Tag) {
      section->back().tag = PlainLine(line);
      expecting = TExpecting::Body;
    } else if (expecting == TExpecting::Body) {
      AppendWords(section->back().body, PlainLine(line));
    }
  }
  return sections;
}

// `name` in `text` as a key of its own: "C" is not in "Ctrl+C".
bool HasKeyName(const std::string& text, std::string_view name) {
  // A plus sign counts as part of a key, which is what keeps "C" from matching inside "Ctrl+C".
  // The cast is needed because isalnum is undefined for negative char values.
  const auto partOfKey = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+'; };
  // A rejected match does not end the search: in "Ctrl+C, C" the second C is still found.
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const bool startsAlone = at == 0 || !partOfKey(text[at - 1]);
    const bool endsAlone = at + name.size() == text.size() || !partOfKey(text[at + name.size()]);
    if (startsAlone && endsAlone) return true;
  }
  return false;
}

// The tag may name further keys as well; only the row's own have to be there.
bool HasEveryKey(const std::string& tag, const TWindowKey& key) {
  for (const std::string_view name : KeyNames(key.Keys))
    if (!HasKeyName(tag, name)) return false;
  return true;
}

std::string SectionOf(TKeyWindow window) { return window == TKeyWindow::Main ? "KEYS" : "DETECTION WINDOW"; }

}  // namespace

// Stands outside the unnamed namespace because gtest finds PrintTo by argument-dependent lookup,
// which searches the namespace of TWindowKey. Failures then show the row's keys and not its raw
// bytes.
void PrintTo(const TWindowKey& key, std::ostream* out) { *out << key.Keys; }

namespace {

class ManPageKeys : public testing::TestWithParam<TWindowKey> {};

TEST_P(ManPageKeys, HasAParagraphWithTheKeysAndWhatTheyDo) {
  const TWindowKey& key = GetParam();
  // Static, so the page is read once for all the parameterised cases.
  static const TSections sections = ReadManPage();
  const auto section = sections.find(SectionOf(key.Window));
  ASSERT_NE(section, sections.end()) << SectionOf(key.Window);
  const TParagraph* found = nullptr;
  // There is no break, so when several paragraphs name the keys the last one is the one whose text
  // is checked.
  for (const TParagraph& paragraph : section->second)
    if (HasEveryKey(paragraph.tag, key)) found = &paragraph;
  ASSERT_NE(found, nullptr) << "no paragraph names " << key.Keys << " in " << section->first;
  EXPECT_NE(found->body.find(key.Help), std::string::npos)
      << found->tag << ": \"" << found->body << "\" does not say \"" << key.Help << "\"";
}

// Test names are built from the window and the index, such as Main_0, because gtest allows no plus
// signs or spaces in them and the index keeps them unique.
INSTANTIATE_TEST_SUITE_P(EveryKeyOfTheTable, ManPageKeys, testing::ValuesIn(WindowKeyTable()),
                         [](const testing::TestParamInfo<TWindowKey>& info) {
                           return std::string(info.param.Window == TKeyWindow::Main ? "Main" : "Detection") + "_" +
                                  std::to_string(info.index);
                         });

TEST(ManPage, EnvironmentNamesTheDisplayAndTheScale) {
  const TSections sections = ReadManPage();
  ASSERT_TRUE(sections.contains("ENVIRONMENT"));
  std::vector<std::string> tags;
  for (const TParagraph& paragraph : sections.at("ENVIRONMENT")) tags.push_back(paragraph.tag);
  // The variable must be the whole tag, not just a part of it.
  for (const char* variable : {"DISPLAY", "E2PR4_SCALE"})
    EXPECT_NE(std::find(tags.begin(), tags.end(), variable), tags.end()) << variable;
}

// The reader itself: a tag of font requests and escapes, as a reader sees it.
TEST(ManPage, FontRequestsAndEscapesReadAsPlainText) {
  // The words are Up, a quoted comma and space, Down, the same again and the quoted Page Up, which
  // .BR joins as they are.
  EXPECT_EQ(PlainLine(R"(.BR Up ", " Down ", " "Page Up")"), "Up, Down, Page Up");
  EXPECT_EQ(PlainLine(R"(.BI e2pr4sim\-run\- N .png)"), "e2pr4sim-run-N.png");
  EXPECT_EQ(PlainLine(".B Ctrl+Q"), "Ctrl+Q");
  EXPECT_EQ(PlainLine(".TP"), "");
  EXPECT_TRUE(HasKeyName("C, Space", "C"));
  EXPECT_FALSE(HasKeyName("Ctrl+C", "C"));
  EXPECT_FALSE(HasKeyName("Ctrl+C", "Ctrl"));
}

}  // namespace
