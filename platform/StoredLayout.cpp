/*
 * Turns the text of a stored layout into a tree of objects, properties and typed values, or throws
 * EReadError at the first place that does not fit. The text is cut into lines once; a single
 * Parser then walks them with one cursor, calling itself for nested objects and handing the
 * right-hand side of each property to ParseValue. Line numbers in errors are computed from that
 * cursor, so blank lines must stay in the list.
 */
#include "platform/StoredLayout.h"

#include <cctype>

namespace {

// Stripping '\r' as well lets text with CRLF line ends parse, since the lines are split at '\n'
// alone.
AnsiString Trim(const AnsiString& s) {
  auto begin = s.find_first_not_of(" \t\r");
  if (begin == AnsiString::npos) return {};
  auto end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// The pieces between separators; a final separator ends the last piece.
std::vector<AnsiString> Split(const AnsiString& text, char separator) {
  std::vector<AnsiString> pieces;
  std::size_t start = 0;
  // Empty pieces in the middle are kept: "a\n\nb" gives three, so index plus one is the line
  // number. Empty text gives no pieces.
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == AnsiString::npos) end = text.size();
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// A dot is accepted after the first character, so a property path such as Font.Height counts as
// one name.
bool IsIdentifier(const AnsiString& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char ch : s)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.')) return false;
  return true;
}

// Expects s to begin with a quote, which the scan skips. A doubled quote yields one: 'It''s' gives
// It's.
AnsiString ParseQuoted(const AnsiString& s, int line) {
  AnsiString out;
  std::size_t i = 1;
  for (; i < s.size(); ++i) {
    if (s[i] == '\'') {
      if (i + 1 < s.size() && s[i + 1] == '\'') {
        out += '\'';
        ++i;
      } else {
        break;
      }
    } else {
      out += s[i];
    }
  }
  // The scan stops on the closing quote, which must be the last character. An unterminated string
  // leaves i at s.size(), and 'a'b stops at 2 where 3 is needed, so both fail here.
  if (i != s.size() - 1) RaiseLayoutError(line, "unterminated or malformed string " + s);
  return out;
}

// The first character decides the kind. Expects s already trimmed, as trailing blanks would fail
// the checks on the last character or on the length used.
TStoredValue ParseValue(const AnsiString& s, int line) {
  TStoredValue value;
  value.line = line;
  if (s.empty()) RaiseLayoutError(line, "missing value");
  if (s[0] == '\'') {
    value.kind = TStoredValue::String;
    value.text = ParseQuoted(s, line);
  } else if (s[0] == '[') {
    if (s.back() != ']') RaiseLayoutError(line, "unterminated set " + s);
    value.kind = TStoredValue::Set;
    for (AnsiString item : Split(s.substr(1, s.size() - 2), ',')) {
      item = Trim(item);
      // Empty elements are skipped, so [] is an empty set and a stray comma does no harm.
      if (item.empty()) continue;
      if (!IsIdentifier(item)) RaiseLayoutError(line, "bad set element '" + item + "'");
      value.items.push_back(item);
    }
  } else if (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '+') {
    value.kind = TStoredValue::Integer;
    std::size_t used = 0;
    try {
      value.integer = std::stoll(s, &used, 10);
    } catch (const std::exception&) {
      used = 0;
    }
    // The whole text must be consumed: 12abc uses 2 of 5 characters and is refused. A lone sign or
    // a number out of range throws in stoll and arrives here with 0.
    if (used != s.size()) RaiseLayoutError(line, "bad number " + s);
  } else if (IsIdentifier(s)) {
    value.kind = TStoredValue::Identifier;
    value.text = s;
  } else {
    RaiseLayoutError(line, "bad value " + s);
  }
  return value;
}

// The cursor `next` is a zero-based index shared by all nesting levels; ParseObject needs it to be
// on an existing line and leaves it just past the matching "end".
struct Parser {
  std::vector<AnsiString> lines;
  std::size_t next = 0;

  // Reads "object Name: TClass" at the current line, then its body up to "end".
  TStoredObject ParseObject() {
    int line = static_cast<int>(next) + 1;
    AnsiString head = Trim(lines[next++]);
    auto colon = head.find(':');
    if (head.rfind("object ", 0) != 0 || colon == AnsiString::npos)
      RaiseLayoutError(line, "expected 'object Name: TClass'");
    TStoredObject object;
    object.line = line;
    object.name = Trim(head.substr(7, colon - 7));
    object.className = Trim(head.substr(colon + 1));
    if (!IsIdentifier(object.name) || !IsIdentifier(object.className))
      RaiseLayoutError(line, "expected 'object Name: TClass'");
    while (true) {
      // With an "end" missing, the innermost object still open is the one named.
      if (next >= lines.size()) RaiseLayoutError(static_cast<int>(lines.size()), "missing 'end' of " + object.name);
      AnsiString text = Trim(lines[next]);
      int here = static_cast<int>(next) + 1;
      if (text.empty()) {
        ++next;
      } else if (text == "end") {
        ++next;
        return object;
      } else if (text.rfind("object ", 0) == 0) {
        // The cursor is not advanced here: the nested call reads this same line as its header and
        // consumes its own "end".
        object.children.push_back(ParseObject());
      } else {
        // The first '=' splits the line, so a quoted value may itself contain one.
        auto eq = text.find('=');
        if (eq == AnsiString::npos) RaiseLayoutError(here, "expected 'Property = Value'");
        AnsiString name = Trim(text.substr(0, eq));
        if (!IsIdentifier(name)) RaiseLayoutError(here, "bad property name '" + name + "'");
        object.properties.push_back({name, ParseValue(Trim(text.substr(eq + 1)), here)});
        ++next;
      }
    }
  }
};

}  // namespace

void RaiseLayoutError(int line, const AnsiString& what) {
  throw EReadError("Stored layout, line " + std::to_string(line) + ": " + what);
}

TStoredObject ParseStoredLayout(const AnsiString& text) {
  Parser parser;
  parser.lines = Split(text, '\n');
  while (parser.next < parser.lines.size() && Trim(parser.lines[parser.next]).empty()) ++parser.next;
  if (parser.next >= parser.lines.size()) RaiseLayoutError(1, "empty layout");
  TStoredObject root = parser.ParseObject();
  // Blank lines may follow the root object, but a second top-level object is an error.
  for (; parser.next < parser.lines.size(); ++parser.next)
    if (!Trim(parser.lines[parser.next]).empty())
      RaiseLayoutError(static_cast<int>(parser.next) + 1, "text after the final 'end'");
  return root;
}
