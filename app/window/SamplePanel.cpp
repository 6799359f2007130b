/*
 * Scales the panel to its data and draws the levels: FittedUnit turns a peak into a round unit,
 * and DrawLevels divides values by its unit before SampleY gives their rows.
 */
#include "app/window/SamplePanel.h"

#include <cmath>

#include "channel/simulator/PlotFrame.h"

namespace sample_panel {

namespace {
constexpr double kPeakRows = 2.5;
}  // namespace

double FittedUnit(double peak) {
  if (!(peak > 0) || !std::isfinite(peak)) return 1;
  const double least = peak / kPeakRows;
  const double decade = std::pow(10.0, std::floor(std::log10(least)));
  // The factor 1 + 1e-12 keeps rounding from pushing an exact fit to the next step. A peak of 3
  // needs at least 1.2, so the unit is 1.25.
  for (double step : {1.0, 1.25, 1.5, 2.0, 2.5, 4.0, 5.0})
    if (least <= step * decade * (1 + 1e-12)) return step * decade;
  return 10 * decade;
}

void DrawLevels(const TTopDown& picture, const std::vector<double>& levels, int left, int right, double unit) {
  for (double level : levels)
    if (InPanel(SampleY(level / unit))) picture.HLineAt(left, SampleY(level / unit), right, plot::kGrid);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    if (SampleY(levels[i - 1] / unit) - SampleY(levels[i] / unit) < kLeastBoundaryGap) continue;
    const int y = SampleY((levels[i - 1] + levels[i]) / 2 / unit);
    std::uint16_t pattern = 0x0F0F;
    if (InPanel(y)) DashHLine(picture.Table(), left, TTopDown::Row(y), right, plot::kDashDot, pattern);
  }
}

}  // namespace sample_panel
