#include "platform/SysUtils.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <langinfo.h>
#include <locale.h>
#include <vector>

namespace {

char ReadDecimalSeparator() {
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  // A multi-byte separator has no single ANSI character; keep the point then.
  char separator = (radix && radix[0] && !radix[1]) ? radix[0] : '.';
  freelocale(user);
  return separator;
}

std::vector<AnsiString> SplitSections(const AnsiString& format) {
  std::vector<AnsiString> sections(1);
  bool quoted = false;
  char quote = 0;
  for (char ch : format) {
    if (quoted) {
      if (ch == quote) quoted = false;
    } else if (ch == '"' || ch == '\'') {
      quoted = true;
      quote = ch;
    } else if (ch == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += ch;
  }
  return sections;
}

struct Layout {
  int minIntegerDigits = 0;
  int minFraction = 0;
  int maxFraction = 0;
  bool hasPoint = false;
};

Layout Analyse(const AnsiString& section) {
  Layout layout;
  bool quoted = false, afterPoint = false;
  char quote = 0;
  for (char ch : section) {
    if (quoted) {
      if (ch == quote) quoted = false;
      continue;
    }
    if (ch == '"' || ch == '\'') {
      quoted = true;
      quote = ch;
    } else if (ch == '.' && !afterPoint) {
      afterPoint = layout.hasPoint = true;
    } else if (ch == '0' || ch == '#') {
      if (afterPoint) {
        ++layout.maxFraction;
        if (ch == '0') layout.minFraction = layout.maxFraction;
      } else if (ch == '0') {
        ++layout.minIntegerDigits;
      }
    }
  }
  return layout;
}

// Digits of |value| rounded to the layout's fraction digits, split at the point.
void Digits(double magnitude, const Layout& layout, AnsiString& integer, AnsiString& fraction) {
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", layout.maxFraction, magnitude);
  AnsiString all(text);
  auto point = all.find('.');
  integer = all.substr(0, point);
  fraction = point == AnsiString::npos ? AnsiString() : all.substr(point + 1);
  while (static_cast<int>(fraction.size()) > layout.minFraction && !fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  if (integer == "0" && layout.minIntegerDigits == 0) integer.clear();
  while (static_cast<int>(integer.size()) < layout.minIntegerDigits) integer = "0" + integer;
}

AnsiString Render(const AnsiString& section, double magnitude) {
  Layout layout = Analyse(section);
  AnsiString integer, fraction;
  Digits(magnitude, layout, integer, fraction);
  AnsiString out;
  bool quoted = false, digitsDone = false, afterPoint = false;
  char quote = 0;
  for (char ch : section) {
    if (quoted) {
      if (ch == quote) quoted = false;
      else out += ch;
      continue;
    }
    if (ch == '"' || ch == '\'') {
      quoted = true;
      quote = ch;
    } else if (ch == '0' || ch == '#') {
      if (!digitsDone) {
        out += integer;  // the whole integer part at the first placeholder
        digitsDone = true;
      }
    } else if (ch == '.' && !afterPoint) {
      afterPoint = true;
      if (!digitsDone) {
        out += integer;
        digitsDone = true;
      }
      if (!fraction.empty()) out += DecimalSeparator() + fraction;
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

char DecimalSeparator() {
  static const char separator = ReadDecimalSeparator();
  return separator;
}

AnsiString FormatFloat(const AnsiString& format, double value) {
  std::vector<AnsiString> sections = SplitSections(format);
  const AnsiString* section = &sections[0];
  bool sign = false;
  if (value < 0) {
    if (sections.size() > 1 && !sections[1].empty()) section = &sections[1];
    else sign = true;
  } else if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
    section = &sections[2];
  }
  AnsiString text = Render(*section, std::fabs(value));
  // A value that rounds to zero loses its sign.
  if (sign && text.find_first_of("123456789") != AnsiString::npos) text = "-" + text;
  return text;
}
