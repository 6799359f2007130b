#include "platform/TextWrap.h"

#include <cstddef>

namespace {

bool StartsCharacter(const std::string& text, std::size_t at) {
  return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

std::size_t NextCharacter(const std::string& text, std::size_t at) {
  do ++at;
  while (!StartsCharacter(text, at));
  return at;
}

// The end of the longest run of whole characters from `begin` that fits, at
// least one character. Widths grow with the run, so a binary search over the
// character boundaries finds it.
std::size_t FittingEnd(const std::string& text, std::size_t begin, int maxWidth, const TTextWidth& width) {
  std::vector<std::size_t> ends;
  for (std::size_t at = begin; at < text.size();) ends.push_back(at = NextCharacter(text, at));
  std::size_t low = 0, high = ends.size();  // ends[low - 1] fits (or low is 0); ends[high] does not
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (width(text.substr(begin, ends[middle] - begin)) <= maxWidth) low = middle + 1;
    else high = middle;
  }
  return low == 0 ? ends.front() : ends[low - 1];
}

void WrapParagraph(const std::string& text, int maxWidth, const TTextWidth& width, std::vector<std::string>& lines) {
  std::size_t begin = 0;
  do {
    const std::size_t end = FittingEnd(text, begin, maxWidth, width);
    if (end >= text.size()) {
      lines.push_back(text.substr(begin));
      return;
    }
    // A space right after the fitting run, or inside it, ends the line there
    // (with the spaces before it).
    const std::size_t space = text.rfind(' ', end);
    const std::size_t last =
        space == std::string::npos || space <= begin ? std::string::npos : text.find_last_not_of(' ', space);
    if (last != std::string::npos && last >= begin) {
      lines.push_back(text.substr(begin, last + 1 - begin));
      begin = text.find_first_not_of(' ', space);
      continue;
    }
    const std::size_t slash = text.rfind('/', end - 1);
    const std::size_t cut = slash != std::string::npos && slash > begin ? slash + 1 : end;
    lines.push_back(text.substr(begin, cut - begin));
    begin = cut;
  } while (begin != std::string::npos && begin < text.size());
}

}  // namespace

std::vector<std::string> WrapLines(const std::string& text, int maxWidth, const TTextWidth& width) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t newline = text.find('\n', begin);
    const std::string paragraph =
        text.substr(begin, newline == std::string::npos ? std::string::npos : newline - begin);
    if (paragraph.empty()) lines.emplace_back();
    else WrapParagraph(paragraph, maxWidth, width, lines);
    if (newline == std::string::npos) return lines;
    begin = newline + 1;
  }
}
