/*
 * Draws the eye diagram in layers, later ones over earlier ones: density, boundaries and levels,
 * instants, the shown run, the time axis. WalkTraces cuts a run into segments and end points for
 * both the density, which counts them in TEyeCounts, and the shown run, which draws them at once.
 * One unit from EyeUnit turns values into rows for all of them. Rows count from the top until
 * TTopDown::Row converts them for the scanline table.
 */
#include "app/window/EyePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/window/EyeCounts.h"
#include "app/window/PictureDigits.h"
#include "app/window/SamplePanel.h"
#include "channel/simulator/PlotFrame.h"

using namespace eye_picture;
using sample_panel::SampleY;

namespace {

// A value beyond the panel is held on its edge row, which keeps traces out of the time axis's
// margin and inside the counted area.
int TraceY(double value, double unit) { return std::clamp(SampleY(value / unit), kTracesTop, kTracesBottom); }

// Calls segment(x1, y1, x2, y2) along the two bit periods around each sample k of one run, k - 1 and k + 1
// within the run, and point(x, y) at each trace's end.
template <class Segment, class Point>
void WalkTraces(const TRunEye& eye, double unit, Segment segment, Point point) {
  const int points = 2 * eye.offsets;
  // A run of fewer than three samples has no sample with both neighbours and gives no trace.
  for (int k = 1; k + 1 < eye.Samples(); ++k) {
    int previousX = 0, previousY = 0;
    for (int p = 0; p <= points; ++p) {
      // Multiplied before dividing, so rounding does not build up: with 8 offsets, p = 4 stands
      // 138 pixels from kLeft, p = 8 at kCentre and p = 16 at kRight.
      const int x = kLeft + p * kBitPixels / eye.offsets;
      // With 8 offsets, p = 11 reads sample k at offset 3, and the last point, p = 16, reads
      // sample k + 1 at offset 0.
      const int y = TraceY(eye.At(k - 1 + p / eye.offsets, p % eye.offsets), unit);
      if (p > 0) segment(previousX, previousY, x, y);
      previousX = x, previousY = y;
    }
    point(previousX, previousY);
  }
}

void DrawDensity(const TTopDown& picture, std::span<const TRunEye> eyes, double unit) {
  namespace dp = detection_picture;
  // Both edges belong to the area, hence the + 1: 553 columns by 201 rows.
  TEyeCounts counts(kLeft, kTracesTop, kRight - kLeft + 1, kTracesBottom - kTracesTop + 1);
  for (const TRunEye& eye : eyes)
    WalkTraces(
        eye, unit, [&](int x1, int y1, int x2, int y2) { counts.AddSegment(x1, y1, x2, y2); },
        [&](int x, int y) { counts.AddPoint(x, y); });
  // Each count's ramp colour once, then the rows written straight: the picture has some 100 000 pixels here.
  const int most = counts.Most();
  // Entry 0 only lets a count serve as the index; pixels with no trace are skipped below and keep
  // what the picture held.
  std::vector<std::uint8_t> colourOf(static_cast<std::size_t>(most) + 1, 0);
  for (int count = 1; count <= most; ++count)
    colourOf[count] = static_cast<std::uint8_t>(dp::kDensityRamp + DensityStep(count, most, dp::kDensitySteps));
  for (int y = kTracesTop; y <= kTracesBottom; ++y) {
    const std::uint16_t* row = counts.CountsOfRow(y);
    std::uint8_t* pixels = picture.Table()[TTopDown::Row(y)] + kLeft;
    for (int x = 0; x <= kRight - kLeft; ++x)
      if (row[x] > 0) pixels[x] = colourOf[row[x]];
  }
}

void DrawShownRun(const TTopDown& picture, const TRunEye& eye, double unit) {
  WalkTraces(
      eye, unit,
      [&](int x1, int y1, int x2, int y2) {
        Line(picture.Table(), x1, TTopDown::Row(y1), x2, TTopDown::Row(y2), plot::kCurve);
      },
      [](int, int) {});
}

// The levels bright green and each boundary's grey dashes on a black line, so that both read over the density.
void DrawLevelsOverDensity(const TTopDown& picture, const std::vector<double>& levels, double unit) {
  for (std::size_t i = 1; i < levels.size(); ++i) {
    const int y = SampleY((levels[i - 1] + levels[i]) / 2 / unit);
    // Levels come lowest first and rows grow downwards, so this difference is the gap in pixels; a
    // boundary in too narrow a gap is left out.
    if (SampleY(levels[i - 1] / unit) - SampleY(levels[i] / unit) < sample_panel::kLeastBoundaryGap) continue;
    if (y < kTracesTop || y > kTracesBottom) continue;
    picture.HLineAt(kLeft, y, kRight, plot::kBackground);
    std::uint16_t pattern = 0x0F0F;
    DashHLine(picture.Table(), kLeft, TTopDown::Row(y), kRight, plot::kDashDot, pattern);
  }
  // Drawn after the boundaries, so a level keeps its row where the two meet.
  for (double level : levels) {
    const int y = SampleY(level / unit);
    if (y >= kTracesTop && y <= kTracesBottom) picture.HLineAt(kLeft, y, kRight, plot::kBorder);
  }
}

void DrawInstants(const TTopDown& picture) {
  for (int x : {kLeft, kCentre, kRight})
    for (int y = kTracesTop; y <= kTracesBottom; y += 3) picture.HLineAt(x, y, x, plot::kDashDot);
}

// Under each instant its time from the sample in bit periods: -1, 0 and 1.
void DrawTimeAxis(const TTopDown& picture) {
  namespace dp = detection_picture;
  const int top = kTracesBottom + 4;
  for (int t = -1; t <= 1; ++t) {
    // The outer digits move 3 pixels inwards and each is centred by half its width: they start at
    // x = 15, 288 and 561.
    const int x = kLeft + (t + 1) * kBitPixels + (t < 0 ? 3 : t > 0 ? -3 : 0) - DigitsWidth(std::abs(t)) / 2;
    DrawDigits(picture.Table(), dp::kHeight, x, top, std::abs(t), plot::kMarker);
    // DrawDigits is given the magnitude, so the minus is drawn as a 4-pixel dash before it.
    if (t < 0) picture.HLineAt(x - 5, top + picture_digits::kDigitHeight / 2, x - 2, plot::kMarker);
  }
}

}  // namespace

double EyeUnit(const std::vector<double>& levels) {
  double peak = 0;
  // By magnitude, so a target whose lowest level lies furthest from zero still fits.
  for (double level : levels) peak = std::max(peak, std::abs(level));
  return sample_panel::FittedUnit(peak);
}

void DrawEyeDiagram(const TTopDown& picture, std::span<const TRunEye> eyes, const std::vector<double>& levels) {
  const double unit = EyeUnit(levels);
  // The shown run, last in the list, is kept out of the density. A single run therefore leaves the
  // density empty.
  if (!eyes.empty()) DrawDensity(picture, eyes.first(eyes.size() - 1), unit);
  DrawLevelsOverDensity(picture, levels, unit);
  DrawInstants(picture);
  if (!eyes.empty()) DrawShownRun(picture, eyes.back(), unit);
  DrawTimeAxis(picture);
}
