#pragma once
// Key combinations as the class library codes them: a virtual key code in the
// low byte, the modifier keys held with it in the high bits.

#include <cstdint>

using TShortCut = std::uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// Virtual key codes beyond the letters and digits, which are their upper-case characters.
constexpr std::uint16_t VK_RETURN = 0x0D;
constexpr std::uint16_t VK_ESCAPE = 0x1B;
constexpr std::uint16_t VK_SPACE = 0x20;
constexpr std::uint16_t VK_PRIOR = 0x21;  // Page Up
constexpr std::uint16_t VK_NEXT = 0x22;   // Page Down
constexpr std::uint16_t VK_F1 = 0x70;

// Key 'S' with scCtrl: Ctrl+S.
constexpr TShortCut ShortCut(std::uint16_t Key, TShortCut Shift) { return static_cast<TShortCut>(Key | Shift); }
