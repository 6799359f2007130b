/*
 * Turns arbitrary bytes into text for one line by walking them once from the front. Each step
 * takes a printable ASCII byte, a named escape, a whole UTF-8 sequence or a hex escape, and moves
 * on by the bytes it used. Escaping and validation share one sequence decoder, so they agree on
 * what counts as well-formed.
 */
#include "messages/MessageText.h"

#include <algorithm>

namespace {

void AppendHexEscape(std::string& out, unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xf];
}

// Length of the well-formed UTF-8 sequence at text[at] (2 to 4 bytes), or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  // Through unsigned char, since a plain char may be signed and bytes from 0x80 up would then
  // compare as negative.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  // c0, c1 and f5 upwards start no valid sequence. The second byte's range drops
  // longer-than-needed forms (e0 and f0), surrogates (ed) and values past U+10FFFF (f4): ed a0 80
  // would be U+D800, and a0 is above 9f.
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  else if (lead >= 0xe0 && lead <= 0xef)
    length = 3, low = lead == 0xe0 ? 0xa0 : 0x80, high = lead == 0xed ? 0x9f : 0xbf;
  else if (lead >= 0xf0 && lead <= 0xf4)
    length = 4, low = lead == 0xf0 ? 0x90 : 0x80, high = lead == 0xf4 ? 0x8f : 0xbf;
  // Has to precede byte(1), which would otherwise read past the end of a cut-off sequence.
  if (length == 0 || at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  return length;
}

// U+0080 ... U+009F, the C1 controls, are read as control codes by terminals too.
bool IsC1Control(std::string_view sequence) {
  return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xc2 &&
         static_cast<unsigned char>(sequence[1]) <= 0x9f;
}

}  // namespace

std::string EscapedForMessage(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
      ++at;
    } else if (byte == '\n') {
      out += "\\n", ++at;
    } else if (byte == '\r') {
      out += "\\r", ++at;
    } else if (byte == '\t') {
      out += "\\t", ++at;
    } else if (const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(text, at) : 0;
               length > 0 && !IsC1Control(text.substr(at, length))) {
      out.append(text.substr(at, length));
      at += length;
    } else {
      // An ill-formed byte has length 0 and is escaped alone, so the loop still advances and
      // decoding resumes at the next byte. A C1 control has both bytes escaped: U+009B becomes
      // \xc2\x9b.
      for (std::size_t i = 0; i < std::max<std::size_t>(length, 1); ++i)
        AppendHexEscape(out, static_cast<unsigned char>(text[at + i]));
      at += std::max<std::size_t>(length, 1);
    }
  }
  return out;
}

std::string QuotedForMessage(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(EscapedForMessage(text));
  quoted.push_back('\'');
  return quoted;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
    } else if (const std::size_t length = Utf8SequenceLength(text, at); length > 0) {
      at += length;
    } else {
      return false;
    }
  }
  return true;
}
