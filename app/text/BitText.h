#pragma once
// Bits as text, one character a bit: the run's lines on the form, its Ctrl+C
// text and CSV rows, the detection window's lines and detect.csv, the detect command.

#include <cstdint>
#include <span>
#include <string>

// '0' for 0; every other value counts as 1.
constexpr char BitCharacter(int bit) { return bit ? '1' : '0'; }

// "0000111000..."
std::string BitText(std::span<const std::int32_t> bits);
std::string BitText(std::span<const std::uint8_t> bits);
