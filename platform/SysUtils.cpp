/*
 * Formats floating-point values by a format string, and reads the user's decimal separator and the
 * current directory. A format is cut into sections and one is picked by the value's sign; that
 * section is then read twice, first to count its digit placeholders, which fixes the rounding,
 * then to set the digits among its literals. These passes each track quotes in the same way and
 * have to agree on what is quoted, or digits would be counted that are never placed.
 */
#include "platform/SysUtils.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

char ReadDecimalSeparator() {
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  // A multi-byte separator has no single ANSI character; keep the point then.
  char separator = (radix && radix[0] && !radix[1]) ? radix[0] : '.';
  // The radix string may belong to the locale object, so its character is copied out before the
  // object is freed.
  freelocale(user);
  return separator;
}

// Quotes stay in the sections because Analyse and Render interpret them again. The result holds at
// least one section, even for an empty format, which FormatFloat relies on.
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

// For "0.0#" the integer part has at least 1 digit and the fraction between 1 and 2.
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
        // The last '0' sets the minimum, so an earlier '#' becomes mandatory too: "0.#0" shows two
        // decimals.
        if (ch == '0') layout.minFraction = layout.maxFraction;
      } else if (ch == '0') {
        ++layout.minIntegerDigits;
      }
    }
  }
  return layout;
}

// The decimal digits of |value| to 15 significant digits, as the class library
// converts floating-point values, then rounded half away from zero at the
// layout's last fraction digit; split at the point.
void Digits(double magnitude, const Layout& layout, AnsiString& integer, AnsiString& fraction) {
  char text[64];
  std::snprintf(text, sizeof text, "%.14e", magnitude);
  // Skips the point at text[1], leaving 15 bare digits. 12.345 prints as 1.23450000000000e+01, so
  // the exponent is 1 and the point belongs after 2 digits.
  AnsiString mantissa = AnsiString(1, text[0]) + AnsiString(text + 2, 14);
  int exponent = std::atoi(std::strchr(text, 'e') + 1);
  // Digits with the point after position `point`.
  int point = exponent + 1;
  // Small values get leading zeros: 0.05 has exponent -2, so point is -1 and one zero goes in
  // front, giving 05... with the point at 0.
  if (point < 0) {
    mantissa.insert(mantissa.begin(), -point, '0');
    point = 0;
  }
  // Pads with zeros so that the digit deciding the rounding, just past the last one kept, exists
  // even for large values.
  if (static_cast<int>(mantissa.size()) < point + layout.maxFraction + 1)
    mantissa.append(point + layout.maxFraction + 1 - mantissa.size(), '0');
  AnsiString kept = mantissa.substr(0, point + layout.maxFraction);
  if (mantissa[point + layout.maxFraction] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
    if (i >= 0) ++kept[i];
    else {
      // The carry ran off the front. 9.995 at two decimals keeps 999, which turns to 000 and then
      // 1000 with the point after 2 digits: 10.00. With nothing kept, as for 0.7 at no decimals,
      // this yields the 1.
      kept.insert(kept.begin(), '1');
      ++point;
    }
  }
  integer = kept.substr(0, point);
  fraction = kept.substr(point);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  if (integer.empty()) integer.push_back('0');
  // Optional zeros are dropped: under "0.##", 1.5 loses its second decimal, and 2 loses both.
  while (static_cast<int>(fraction.size()) > layout.minFraction && !fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  // Without a '0' before the point a zero integer part vanishes, so 0.5 under "#.00" gives .50.
  if (integer == "0" && layout.minIntegerDigits == 0) integer.clear();
  while (static_cast<int>(integer.size()) < layout.minIntegerDigits) integer.insert(integer.begin(), '0');
}

// The integer part goes out whole at the first placeholder or at the point, whichever comes first,
// and the fraction whole at the point; later placeholders add nothing. A section without either
// shows just its literals.
AnsiString Render(const AnsiString& section, double magnitude, char separator) {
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
      // An empty fraction takes the separator with it, so 2 under "0.##" is 2 with no trailing
      // point.
      if (!fraction.empty()) {
        out += separator;
        out += fraction;
      }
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
  return FormatFloat(format, value, TFormatSettings{DecimalSeparator()});
}

AnsiString FormatFloat(const AnsiString& format, double value, const TFormatSettings& settings) {
  // NaN and infinities must leave before Digits, which looks for an exponent that their printed
  // form lacks.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  std::vector<AnsiString> sections = SplitSections(format);
  const AnsiString* section = &sections[0];
  bool sign = false;
  // The section is chosen before rounding. A negative section supplies its own sign, so -5 under
  // "0;(0)" gives (5); if it is absent or empty, the first section serves and a minus is added
  // below.
  if (value < 0) {
    if (sections.size() > 1 && !sections[1].empty()) section = &sections[1];
    else sign = true;
  } else if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
    section = &sections[2];
  }
  AnsiString text = Render(*section, std::fabs(value), settings.DecimalSeparator);
  // A value that rounds to zero loses its sign.
  if (sign && text.find_first_of("123456789") != AnsiString::npos) text.insert(text.begin(), '-');
  return text;
}

AnsiString GetCurrentDir() {
  std::error_code error;
  // The error_code overload reports failure without throwing.
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? AnsiString() : current.string();
}
