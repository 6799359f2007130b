/*
 * Turns a '|' separated filter into the chooser's menu text. ChooserFilter cuts it into fields,
 * takes them in pairs and passes each pair's second field to ChooserPattern, which cuts that at
 * ';' and joins the converted patterns. The functions share no state, so they can be called in any
 * order.
 */
#include "platform/FileFilter.h"

#include <cctype>
#include <vector>

namespace {

std::vector<AnsiString> Split(const AnsiString& text, char separator) {
  std::vector<AnsiString> parts;
  std::size_t start = 0;
  // Empty pieces are kept, so "a||b" gives "a", "", "b"; ChooserFilter's pairing by position
  // depends on that.
  for (std::size_t end; (end = text.find(separator, start)) != AnsiString::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

AnsiString Trim(const AnsiString& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == AnsiString::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One pattern with its letters as [Xx] sets. FLTK's own special characters
// cannot be quoted through the chooser's menu, so they match any character.
AnsiString OnePattern(const AnsiString& pattern) {
  AnsiString out;
  for (char ch : pattern) {
    // std::isalpha is undefined for negative values, which a plain char above 0x7F can have.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80 && std::isalpha(c)) {
      out += '[';
      out += static_cast<char>(std::toupper(c));
      out += static_cast<char>(std::tolower(c));
      out += ']';
    } else if (AnsiString("[]{},|\\").find(ch) != AnsiString::npos) {
      out += '?';
    } else {
      out += ch;
    }
  }
  return out;
}

// A description as a menu item's text: no parentheses (see ChooserFilter),
// no tab (the entry separator), and '&' shown as itself.
AnsiString MenuText(const AnsiString& description) {
  AnsiString out;
  for (char ch : description) {
    if (ch == '(') out += '[';
    else if (ch == ')') out += ']';
    else if (ch == '\t') out += ' ';
    else if (ch == '&') out += "&&";
    else out += ch;
  }
  return out;
}

}  // namespace

AnsiString ChooserPattern(const AnsiString& patterns) {
  std::vector<AnsiString> converted;
  for (const AnsiString& part : Split(patterns, ';')) {
    AnsiString pattern = Trim(part);
    if (pattern.empty()) continue;
    // One match-all item overrides its neighbours: "*.PAL;*.*" becomes "*".
    if (pattern == "*.*" || pattern == "*") return "*";
    converted.push_back(OnePattern(pattern));
  }
  if (converted.empty()) return "*";
  if (converted.size() == 1) return converted.front();
  AnsiString out = "{";
  for (std::size_t i = 0; i < converted.size(); ++i) out += (i ? "," : "") + converted[i];
  return out + "}";
}

AnsiString ChooserFilter(const AnsiString& filter) {
  const std::vector<AnsiString> fields = Split(filter, '|');
  AnsiString out;
  // A last description without a pattern field is dropped. An empty filter splits into a single
  // empty field, so the loop never runs and "*" is returned.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    const AnsiString description = fields[i].empty() ? fields[i + 1] : fields[i];
    if (!out.empty()) out += '\t';
    out += MenuText(description) + " (" + ChooserPattern(fields[i + 1]) + ")";
  }
  return out.empty() ? AnsiString("*") : out;
}
