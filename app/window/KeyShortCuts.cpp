/*
 * Turns key names into the codes the key handlers see and finds the table row for a pressed
 * combination. ShortCutNamed strips the modifier prefixes, has VirtualKeyNamed look up the rest
 * and joins the two. FindWindowKey puts each name in a window's rows through it, so the table's
 * text alone decides what a key matches.
 */
#include "app/window/KeyShortCuts.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, TShortCut>, 3> kModifiers{
    {{"Ctrl+", scCtrl}, {"Alt+", scAlt}, {"Shift+", scShift}}};

constexpr std::array<std::pair<std::string_view, std::uint16_t>, 5> kNamedKeys{
    {{"Space", VK_SPACE}, {"Escape", VK_ESCAPE}, {"Return", VK_RETURN}, {"Page Up", VK_PRIOR}, {"Page Down", VK_NEXT}}};

constexpr std::array<std::string_view, 3> kNoShortCut{"Up", "Down", "click"};

std::optional<std::uint16_t> VirtualKeyNamed(std::string_view name) {
  // Virtual key codes of letters and digits equal their upper-case ASCII codes; a lower-case
  // letter is not recognised.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
    return static_cast<std::uint16_t>(name[0]);
  for (const auto& [keyName, key] : kNamedKeys)
    if (name == keyName) return key;
  // "F" alone was taken as a letter above. "F12" gives VK_F1 + 11, while "F0" and "F13" end as no
  // key.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    for (const char digit : name.substr(1)) {
      if (digit < '0' || digit > '9') return std::nullopt;
      number = number * 10 + (digit - '0');
    }
    if (number >= 1 && number <= 12) return static_cast<std::uint16_t>(VK_F1 + number - 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<TShortCut> ShortCutNamed(std::string_view name) {
  TShortCut shift = 0;
  // Repeats until a pass strips nothing, so "Shift+Ctrl+S" works as well as "Ctrl+Shift+S".
  for (bool found = true; found;) {
    found = false;
    for (const auto& [prefix, modifier] : kModifiers)
      if (name.starts_with(prefix)) {
        shift |= modifier;
        name.remove_prefix(prefix.size());
        found = true;
      }
  }
  const std::optional<std::uint16_t> key = VirtualKeyNamed(name);
  if (!key) return std::nullopt;
  return ShortCut(*key, shift);
}

bool NamesNoShortCut(std::string_view name) {
  for (const std::string_view none : kNoShortCut)
    if (name == none) return true;
  return false;
}

const TWindowKey* FindWindowKey(TKeyWindow window, TShortCut key) {
  for (const TWindowKey& row : WindowKeyTable()) {
    if (row.Window != window) continue;
    for (const std::string_view name : KeyNames(row.Keys))
      if (ShortCutNamed(name) == key) return &row;
  }
  return nullptr;
}
