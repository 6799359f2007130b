#pragma once
// The detection window's picture, drawn with the raster kit into an indexed
// buffer with the main plot's palette and style:
//   the samples  clean levels as the plot's white markers, noisy samples as
//                yellow rings, the seven levels as green lines, the threshold
//                detector's decision boundaries half-way between them (dashed)
//   the bits     rows Sent, Viterbi and Threshold, one column per bit; a wrong bit red;
//                under them the bit axis, every fifth bit's index
//   the trellis  16 states (row s: state s) by 45 times; the survivors thin, the
//                Viterbi path thick with a square on each node, the sent path
//                beside it (3 pixels lower) where the two part, error events
//                shaded and labelled with their squared distance
// Column t of the samples, the bits and the trellis stand at the same x.

#include <cstdint>
#include <span>

#include "channel/runs/RunDetection.h"
#include "channel/simulator/PlotFrame.h"

namespace detection_picture {
constexpr int kWidth = 600;
constexpr int kHeight = 540;
constexpr int kLeft = 14;  // x of time 0
constexpr int kStep = 13;  // pixels between times
constexpr int kSamplesTop = 0, kSamplesHeight = 220, kLevelPixels = 30;
constexpr int kBitRowTop[3] = {228, 246, 264};  // Sent, Viterbi, Threshold
constexpr int kBitAxisTop = 278, kBitAxisStep = 5;
constexpr int kEventLabelTop = 300;
constexpr int kTrellisTop = 320, kStateStep = 14;
constexpr int kNodeHalf = 2;  // the Viterbi path's node squares are 5 x 5
// Colours beyond the main plot's palette.
constexpr int kEventShade = 20;
constexpr std::uint8_t kEventShadeRgb[3] = {48, 0, 96};
// The eye diagram's density, from few traces through a pixel to many: dark blue to pale pink, clear of the
// shown run's yellow, the levels' green and the grey of the boundaries and instants drawn over it.
constexpr int kDensityRamp = 22, kDensitySteps = 8;
constexpr std::uint8_t kDensityRampRgb[kDensitySteps][3] = {{0, 40, 110},    {0, 70, 160},    {20, 100, 200},
                                                            {70, 120, 230},  {130, 110, 240}, {190, 100, 230},
                                                            {240, 120, 220}, {255, 190, 240}};

// The main plot's palette and the colours beyond it.
template <class Table>
void WriteDetectionPalette(Table& table) {
  plot::WritePalette(table);
  table[kEventShade] = {kEventShadeRgb[0], kEventShadeRgb[1], kEventShadeRgb[2], 0};
  for (int step = 0; step < kDensitySteps; ++step)
    table[kDensityRamp + step] = {kDensityRampRgb[step][0], kDensityRampRgb[step][1], kDensityRampRgb[step][2], 0};
}

constexpr int ColumnOf(int time) { return kLeft + kStep * time; }
constexpr int StateRowTop(int state) { return kTrellisTop + kStateStep * state; }
// The middle of a bit's glyph in its row, for a column of bits (0 Sent, 1 Viterbi, 2 Threshold).
constexpr int BitColumn(int bit) { return ColumnOf(bit); }
}  // namespace detection_picture

// Draws the whole picture over what the buffer held; `table` is the buffer's
// scanline table (row 0 the bottom row), kWidth x kHeight.
void DrawDetectionPicture(std::uint8_t* const* table, const TRunDetection& detection);

// Bit row `row` (0 Sent, 1 Viterbi, 2 Threshold) of the first kBitsPerRun bits, a bit unlike `sent`'s red.
void DrawBitRow(std::uint8_t* const* table, int row, std::span<const std::uint8_t> bits,
                std::span<const std::uint8_t> sent);
// The bit axis under the bit rows, its ticks at row `top`.
void DrawBitAxis(std::uint8_t* const* table, int top = detection_picture::kBitAxisTop);
