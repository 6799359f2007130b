/*
 * Turns stored layout values into colours and font fields, looking identifiers up in fixed name
 * tables. ReadFontProperty takes one property per call and returns false, with the font untouched,
 * when the name is not one it handles. Unknown identifiers go to the reader's Fail, which must not
 * return, since the lookup result is dereferenced right after it.
 */
#include "platform/GraphicsProperties.h"

#include <map>

namespace {

const std::map<AnsiString, TColor>& ColorNames() {
  static const std::map<AnsiString, TColor> names = {
      {"clBlack", clBlack}, {"clWhite", clWhite}, {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}};
  return names;
}

const std::map<AnsiString, int>& CharsetNames() {
  static const std::map<AnsiString, int> names = {{"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}};
  return names;
}

const std::map<AnsiString, unsigned>& StyleNames() {
  static const std::map<AnsiString, unsigned> names = {
      {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
  return names;
}

}  // namespace

TColor ReadColor(const TPropertyReader& reader, const TStoredValue& value) {
  // A number is taken as the colour value itself, system colours included; only identifiers go
  // through the table.
  if (value.kind == TStoredValue::Integer) return reader.Integer(value);
  auto found = ColorNames().find(reader.Identifier(value));
  if (found == ColorNames().end()) reader.Fail(value, "unknown colour " + value.text);
  return found->second;
}

bool ReadFontProperty(const TPropertyReader& reader, TFont& font, const TStoredProperty& p) {
  if (p.name == "Font.Name") {
    font.Name = reader.String(p.value);
  } else if (p.name == "Font.Height") {
    font.Height = reader.Integer(p.value);
  } else if (p.name == "Font.Color") {
    font.Color = ReadColor(reader, p.value);
  } else if (p.name == "Font.Charset") {
    if (p.value.kind == TStoredValue::Integer) {
      font.Charset = static_cast<TFontCharset>(reader.Integer(p.value));
    } else {
      auto found = CharsetNames().find(reader.Identifier(p.value));
      if (found == CharsetNames().end()) reader.Fail(p.value, "unknown character set " + p.value.text);
      font.Charset = static_cast<TFontCharset>(found->second);
    }
  } else if (p.name == "Font.Style") {
    // Cleared first, so the stored set replaces the old style: fsBold with fsItalic gives 1 | 2 =
    // 3, and an empty set gives a plain font.
    font.Style = 0;
    for (const AnsiString& item : reader.Set(p.value)) {
      auto found = StyleNames().find(item);
      if (found == StyleNames().end()) reader.Fail(p.value, "unknown font style " + item);
      font.Style |= found->second;
    }
  } else {
    return false;
  }
  return true;
}
