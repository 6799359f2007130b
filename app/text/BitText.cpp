/*
 * Both overloads go through one template, which takes each character from BitCharacter; an empty
 * span gives an empty string.
 */
#include "app/text/BitText.h"

namespace {

template <class Bit>
std::string AnyBitText(std::span<const Bit> bits) {
  std::string text;
  text.reserve(bits.size());
  for (Bit bit : bits) text += BitCharacter(bit);
  return text;
}

}  // namespace

std::string BitText(std::span<const std::int32_t> bits) { return AnyBitText(bits); }
std::string BitText(std::span<const std::uint8_t> bits) { return AnyBitText(bits); }
