/*
 * Paints one detected run into a palette bitmap: its samples, three rows of bits, the bit axis and
 * the trellis with its paths and error events. DrawDetectionPicture clears the bitmap and calls
 * the parts in turn, all sharing ColumnOf, so that a bit, its sample and its trellis step line up.
 * Positions are counted from the top and flipped to buffer rows by TTopDown. Later marks cover
 * earlier ones, so the order of the calls inside each part decides what stays visible.
 */
#include "app/window/DetectionPicture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window/PictureDigits.h"
#include "app/window/TopDownPicture.h"
#include "channel/runs/RunTrellis.h"
#include "channel/simulator/PlotFrame.h"
#include "raster/Raster.h"

using namespace detection_picture;

namespace {

// lround rounds halves away from zero, so a value and its negative lie equally far from the
// middle: at 15 pixels a level, 0.5 and -0.5 would be 8 rows above and below.
int SampleY(double value) {
  const int middle = kSamplesTop + kSamplesHeight / 2;
  return middle - static_cast<int>(std::lround(value * kLevelPixels));
}

// Keeps a ring's centre four rows clear of the panel's first and last row; a panel of 100 rows
// from 0 accepts 4 to 95.
bool InSamplePanel(int y) { return y >= kSamplesTop + 4 && y <= kSamplesTop + kSamplesHeight - 5; }

void DrawSamples(const TTopDown& picture, const TRunDetection& d) {
  const int right = ColumnOf(kRunSamples - 1) + kStep / 2, left = kLeft - kStep / 2;
  for (int level = -3; level <= 3; ++level) picture.HLineAt(left, SampleY(level), right, plot::kGrid);
  // Counting in halves keeps the loop in whole numbers: -5 to 5 in steps of 2 gives the six
  // boundaries -2.5, -1.5, -0.5, 0.5, 1.5 and 2.5 between the seven levels.
  for (int boundary = -5; boundary <= 5; boundary += 2) {
    std::uint16_t pattern = 0x0F0F;
    DashHLine(picture.Table(), left, TTopDown::Row(SampleY(boundary / 2.0)), right, plot::kDashDot, pattern);
  }
  // The tail's samples stand right of the red line that ends the 40 bits.
  picture.VLineAt(ColumnOf(kBitsPerRun) - kStep / 2, kSamplesTop, kSamplesTop + kSamplesHeight - 1, plot::kEdge);
  for (int k = 0; k < kRunSamples; ++k) {
    Ring2(picture.Table(), ColumnOf(k), TTopDown::Row(SampleY(d.clean[k])), plot::kMarker);
    const int y = SampleY(d.noisy[k]);
    // A noisy sample too far out is left out, not moved to the panel's edge, so a column without
    // this ring means a value off the scale.
    if (InSamplePanel(y)) Ring3(picture.Table(), ColumnOf(k), TTopDown::Row(y), plot::kCurve);
  }
}

// A 1 as a stroke with its flag, a 0 as an oval (its corners cut, so it reads
// as a zero, not a box), 5 x 9 centred on the bit's column.
void DrawBit(const TTopDown& picture, int column, int top, int bit, int colour) {
  if (bit) {
    picture.VLineAt(column, top, top + 8, colour);
    picture.HLineAt(column - 1, top + 1, column, colour);
    return;
  }
  picture.HLineAt(column - 1, top, column + 1, colour);
  picture.HLineAt(column - 1, top + 8, column + 1, colour);
  picture.VLineAt(column - 2, top + 1, top + 7, colour);
  picture.VLineAt(column + 2, top + 1, top + 7, colour);
}

void DrawBits(const TTopDown& picture, const TRunDetection& d) {
  const TRunBits* rows[3] = {&d.sent, &d.viterbi, &d.threshold};
  // The rows' order must match kBitRowTop. The sent row is compared with itself, so none of its
  // bits is marked as wrong.
  for (int row = 0; row < 3; ++row) DrawBitRow(picture.Table(), row, *rows[row], d.sent);
}

}  // namespace

// Both spans must hold at least kBitsPerRun bits, as the loop does not check their sizes.
void DrawBitRow(std::uint8_t* const* table, int row, std::span<const std::uint8_t> bits,
                std::span<const std::uint8_t> sent) {
  const TTopDown picture(table);
  for (int k = 0; k < kBitsPerRun; ++k)
    DrawBit(picture, ColumnOf(k), kBitRowTop[row], bits[k], bits[k] == sent[k] ? plot::kMarker : plot::kEdge);
}

// Every fifth bit's index centred under its column, a tick above it.
void DrawBitAxis(std::uint8_t* const* table, int top) {
  const TTopDown picture(table);
  // The end is included, so with 40 bits the axis runs 0, 5 and so on to 40, the last mark
  // standing under the first column after the bits.
  for (int k = 0; k <= kBitsPerRun; k += kBitAxisStep) {
    picture.VLineAt(ColumnOf(k), top, top + 1, plot::kDashDot);
    DrawDigits(picture.Table(), kHeight, ColumnOf(k) - DigitsWidth(k) / 2, top + 3, k, plot::kDashDot);
  }
}

namespace {

// A path holds kRunSamples + 1 states, one more than its steps, as step t joins states t and t +
// 1. A positive offset moves the line down the picture.
void DrawPath(const TTopDown& picture, const TTrellisPath& path, int offset, int colour, bool thick) {
  for (int t = 0; t < kRunSamples; ++t) {
    const int x1 = ColumnOf(t), y1 = TTopDown::Row(StateRowTop(path[t]) + offset);
    const int x2 = ColumnOf(t + 1), y2 = TTopDown::Row(StateRowTop(path[t + 1]) + offset);
    if (thick) LineThick(picture.Table(), x1, y1, x2, y2, colour);
    else Line(picture.Table(), x1, y1, x2, y2, colour);
  }
}

// The sent path where it is not the detected one: the steps whose either end differs.
void DrawPartedSentPath(const TTopDown& picture, const TTrellisPath& sent, const TTrellisPath& best) {
  for (int t = 0; t < kRunSamples; ++t) {
    // For sent states 0, 2, 5, 4 against detected 0, 2, 3, 4, the first step is skipped and the
    // next two are drawn, so the branch out and the return both show.
    if (sent[t] == best[t] && sent[t + 1] == best[t + 1]) continue;
    const int y1 = TTopDown::Row(StateRowTop(sent[t]) + 3), y2 = TTopDown::Row(StateRowTop(sent[t + 1]) + 3);
    LineThick(picture.Table(), ColumnOf(t), y1, ColumnOf(t + 1), y2, plot::kLimit);
  }
}

void DrawEvents(const TTopDown& picture, const TRunDetection& d) {
  const int bottom = StateRowTop(kTrellisStates - 1) + kNodeHalf + 4;
  for (const TErrorEvent& event : d.events) {
    const int first = static_cast<int>(event.start);
    const int last = static_cast<int>(EventSamplesEnd(event));
    // Filling overwrites what is there, so the shade must precede the number here and the paths in
    // DrawTrellis.
    picture.Fill(ColumnOf(first), kEventLabelTop - 2, ColumnOf(last), bottom, kEventShade);
    DrawDigits(picture.Table(), kHeight, ColumnOf(first) + 2, kEventLabelTop,
               static_cast<int>(std::lround(EventSquaredDistance(d, event))), plot::kMarker);
  }
}

void DrawTrellis(const TTopDown& picture, const TRunDetection& d) {
  // The detection's bits alone do not give the survivors, so the trellis is built again from the
  // same noisy samples.
  const TRunTrellis trellis = BuildRunTrellis(d.noisy);
  // The path is made from the precoded bits, not from d.sent.
  const TTrellisPath sent = PathOfBits(d.sentPrecoded);
  DrawEvents(picture, d);
  for (int state = 0; state < kTrellisStates; ++state)
    for (int t = 0; t <= kRunSamples; ++t)
      picture.HLineAt(ColumnOf(t), StateRowTop(state), ColumnOf(t), plot::kDashDot);
  // The survivors go first, in thin lines, so that the sent path, the detected path and its nodes,
  // in that order, stay visible over them.
  for (const TTrellisPath& survivor : trellis.survivors) DrawPath(picture, survivor, 0, plot::kGrid, false);
  DrawPartedSentPath(picture, sent, trellis.best);
  DrawPath(picture, trellis.best, 0, plot::kCurve, true);
  for (int t = 0; t <= kRunSamples; ++t) {
    const int x = ColumnOf(t), y = StateRowTop(trellis.best[t]);
    picture.Fill(x - kNodeHalf, y - kNodeHalf, x + kNodeHalf, y + kNodeHalf, plot::kCurve);
  }
}

}  // namespace

void DrawDetectionPicture(std::uint8_t* const* table, const TRunDetection& detection) {
  ClearBmp(table, kWidth, kHeight);
  const TTopDown picture(table);
  DrawSamples(picture, detection);
  DrawBits(picture, detection);
  DrawBitAxis(table);
  DrawTrellis(picture, detection);
}
