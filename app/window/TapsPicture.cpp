/*
 * Draws the taps as stems in layers: dashed unit lines, the zero line, then each stem with its
 * ring, so that later marks lie over earlier ones.
 */
#include "app/window/TapsPicture.h"

#include <algorithm>
#include <cmath>

#include "app/window/PictureDigits.h"
#include "app/window/SamplePanel.h"
#include "channel/simulator/PlotFrame.h"

using sample_panel::ClampToPanel;
using sample_panel::SampleY;

void DrawTaps(const TTopDown& picture, std::span<const double> taps) {
  namespace dp = detection_picture;
  const int count = static_cast<int>(taps.size());
  const int left = dp::kLeft, right = TapColumn(count - 1, count) + 20;
  for (int value = -3; value <= 3; ++value) {
    std::uint16_t pattern = 0x0F0F;
    if (value != 0) DashHLine(picture.Table(), left, TTopDown::Row(SampleY(value)), right, plot::kDashDot, pattern);
  }
  picture.HLineAt(left, SampleY(0), right, plot::kGrid);
  // Only the taps are scaled, not the grid: with a largest tap of 0.7 the unit is 0.5, and its
  // head stands 1.4 rows from zero.
  const double unit = TapsUnit(taps);
  for (int j = 0; j < count; ++j) {
    const int x = TapColumn(j, count), y = ClampToPanel(SampleY(taps[j] / unit));
    // The smaller y is the upper end, whichever side of zero the tap lies on.
    picture.VLineAt(x, std::min(y, SampleY(0)), std::max(y, SampleY(0)), plot::kMarker);
    Ring3(picture.Table(), x, TTopDown::Row(y), plot::kCurve);
    if (j % 5 == 0)
      DrawDigits(picture.Table(), dp::kHeight, x - DigitsWidth(j) / 2, dp::kSamplesTop + dp::kSamplesHeight - 12, j,
                 plot::kMarker);
  }
}
