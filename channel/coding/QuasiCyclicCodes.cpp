/*
 * Turns a code name into its base matrix and the expanded H. For the 802.16e names the length in
 * the text fixes the circulant size z, and the z = 96 shifts are scaled down to it before
 * expansion; the 802.11n table is used as it stands. A name that matches no table, or carries an
 * unsupported length, yields no code.
 */
#include "channel/coding/QuasiCyclicCodes.h"

#include <charconv>

namespace {

using TBase = std::vector<std::vector<int>>;

// 802.16e, rate 1/2, shifts for z = 96.
const TBase kWimaxRate12 = {
    {-1, 94, 73, -1, -1, -1, -1, -1, 55, 83, -1, -1, 7, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, 27, -1, -1, -1, 22, 79, 9, -1, -1, -1, 12, -1, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, 24, 22, 81, -1, 33, -1, -1, -1, 0, -1, -1, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1},
    {61, -1, 47, -1, -1, -1, -1, -1, 65, 25, -1, -1, -1, -1, -1, 0, 0, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, 39, -1, -1, -1, 84, -1, -1, 41, 72, -1, -1, -1, -1, -1, 0, 0, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, 46, 40, -1, 82, -1, -1, -1, 79, 0, -1, -1, -1, -1, 0, 0, -1, -1, -1, -1, -1},
    {-1, -1, 95, 53, -1, -1, -1, -1, -1, 14, 18, -1, -1, -1, -1, -1, -1, -1, 0, 0, -1, -1, -1, -1},
    {-1, 11, 73, -1, -1, -1, 2, -1, -1, 47, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, -1, -1, -1},
    {12, -1, -1, -1, 83, 24, -1, 43, -1, -1, -1, 51, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, -1, -1},
    {-1, -1, -1, -1, -1, 94, -1, 59, -1, -1, 70, 72, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, -1},
    {-1, -1, 7, 65, -1, -1, -1, -1, 39, 49, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0},
    {43, -1, -1, -1, -1, 66, -1, 41, -1, -1, -1, 26, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0},
};

// 802.16e, rate 5/6, shifts for z = 96. Row 3, column 0 is 68 (some copies print 50, which
// leaves 4-cycles for z <= 60; 68 gives girth 6 at every size).
const TBase kWimaxRate56 = {
    {1, 25, 55, -1, 47, 4, -1, 91, 84, 8, 86, 52, 82, 33, 5, 0, 36, 20, 4, 77, 80, 0, -1, -1},
    {-1, 6, -1, 36, 40, 47, 12, 79, 47, -1, 41, 21, 12, 71, 14, 72, 0, 44, 49, 0, 0, 0, 0, -1},
    {51, 81, 83, 4, 67, -1, 21, -1, 31, 24, 91, 61, 81, 9, 86, 78, 60, 88, 67, 15, -1, -1, 0, 0},
    {68, -1, 50, 15, -1, 36, 13, 10, 11, 20, 53, 90, 29, 92, 57, 30, 84, 92, 11, 66, 80, -1, -1, 0},
};

// 802.11n, n = 648, rate 5/6, shifts for z = 27 (no scaling rule: a table per length).
const TBase kWifi648Rate56 = {
    {17, 13, 8, 21, 9, 3, 18, 12, 10, 0, 4, 15, 19, 2, 5, 10, 26, 19, 13, 13, 1, 0, -1, -1},
    {3, 12, 11, 14, 11, 25, 5, 18, 0, 9, 2, 26, 26, 10, 24, 7, 14, 20, 4, 2, -1, 0, 0, -1},
    {22, 16, 4, 3, 10, 21, 12, 5, 21, 14, 19, 5, -1, 8, 5, 18, 11, 5, 5, 15, 0, -1, 0, 0},
    {7, 7, 14, 14, 4, 16, 16, 24, 24, 10, 1, 7, 15, 6, 10, 26, 8, 18, 21, 14, 1, -1, -1, 0},
};

// With 24 block columns, lengths 576 to 2304 mean z from 24 to 96, and a step of 96 in length is a
// step of 4 in z.
constexpr int kWimaxShiftSize = 96, kWimaxColumns = 24;
constexpr int kWimaxShortest = 576, kWimaxLongest = 2304, kWimaxStep = 96;

// Only positive shifts are scaled. An entry of -1 has to be left alone: at z = 24, -1 * 24 / 96
// truncates to 0, which would turn an empty block into an identity. A shift of 94 becomes 23 there
// (23.5 rounded down), and as the table's shifts are below 96, the results stay below z.
TBase ScaledWimaxBase(const TBase& base, int z) {
  TBase scaled = base;
  for (std::vector<int>& row : scaled)
    for (int& shift : row)
      if (shift > 0) shift = shift * z / kWimaxShiftSize;
  return scaled;
}

std::optional<int> WimaxLength(std::string_view text) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be the number: "576x" stops early and is refused, as are an empty text and
  // a value too large for int.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (n < kWimaxShortest || n > kWimaxLongest || n % kWimaxStep != 0) return std::nullopt;
  return n;
}

TLdpcCode CodeOf(std::string_view name, TBase base, int z) {
  // H is expanded first, because the next line moves base away.
  TParityCheck h = ExpandBase(base, z);
  return {std::string(name), std::move(h), std::move(base), z};
}

}  // namespace

TParityCheck ExpandBase(const std::vector<std::vector<int>>& base, int z) {
  const int columns = base.empty() ? 0 : static_cast<int>(base.front().size());
  std::vector<std::vector<int>> rows;
  for (const std::vector<int>& blockRow : base)
    for (int r = 0; r < z; ++r) {
      std::vector<int> row;
      // Each block adds at most one 1 to a row, and j rises, so the row is sorted and free of
      // repeats as ParityCheckFromRows expects. For the 802.11n table (z = 27, shifts 17, 13,
      // ...), row 0 starts with columns 17 and 27 + 13 = 40; in row 10 the first block wraps to
      // (10 + 17) % 27 = 0.
      for (int j = 0; j < columns; ++j)
        if (const int shift = blockRow[static_cast<std::size_t>(j)]; shift >= 0) row.push_back(j * z + (r + shift) % z);
      rows.push_back(std::move(row));
    }
  return ParityCheckFromRows(columns * z, std::move(rows));
}

std::optional<TLdpcCode> QuasiCyclicCodeNamed(std::string_view name) {
  if (name == "802.11n:5/6:648") return CodeOf(name, kWifi648Rate56, 27);
  for (const auto& [prefix, base] : {std::pair<std::string_view, const TBase*>{"802.16e:1/2:", &kWimaxRate12},
                                     std::pair<std::string_view, const TBase*>{"802.16e:5/6:", &kWimaxRate56}}) {
    if (!name.starts_with(prefix)) continue;
    const std::optional<int> n = WimaxLength(name.substr(prefix.size()));
    // Once a prefix matches, a bad length ends the search: "802.16e:1/2:600" gives none, as 600 is
    // no multiple of 96.
    if (!n) return std::nullopt;
    // The division is exact, since accepted lengths are multiples of 96: n = 1152 gives z = 48.
    const int z = *n / kWimaxColumns;
    return CodeOf(name, ScaledWimaxBase(*base, z), z);
  }
  return std::nullopt;
}

// This text repeats the prefixes and the length limits by hand, so a new table or a changed limit
// has to be entered here too.
std::string QuasiCyclicCodeNames() {
  return "802.16e:1/2:N, 802.16e:5/6:N (N = 576 ... 2304 in steps of 96), 802.11n:5/6:648";
}
