/*
 * Looks the source up among the named quasi-cyclic codes first and reads it as an alist file only
 * when no name matches, so a table's name wins over a file of the same name. Read and parse
 * failures both leave as TCodeSourceError, with the source's name in front.
 */
#include "app/commands/coding/CodeSource.h"

#include "app/files/BoundedTextFile.h"
#include "channel/coding/Alist.h"
#include "channel/coding/QuasiCyclicCodes.h"
#include "messages/MessageText.h"

namespace {

// An alist file has n + m + 4 lines, each at most a degree's worth of numbers of 8 digits.
constexpr std::size_t kMaxAlistLines = 2 * static_cast<std::size_t>(kLargestAlistSide) + 4;
// Nine characters for each number: eight digits and a separator.
constexpr std::size_t kMaxAlistLineLength = 9 * static_cast<std::size_t>(kLargestAlistSide);
constexpr TTextBounds kAlistBounds{kMaxAlistLineLength, kMaxAlistLines, "an alist file"};

}  // namespace

TLdpcCode LoadCode(const std::string& source) {
  if (std::optional<TLdpcCode> code = QuasiCyclicCodeNamed(source)) return std::move(*code);
  try {
    return {source, ParseAlist(ReadBoundedText(source, kAlistBounds)), {}, 0};
  } catch (const FileReadError& error) {
    throw TCodeSourceError(EscapedForMessage(source) + ": " + error.what());
  } catch (const TAlistError& error) {
    throw TCodeSourceError(EscapedForMessage(source) + ": " + error.what());
  }
}
