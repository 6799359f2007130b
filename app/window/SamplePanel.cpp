#include "app/window/SamplePanel.h"

#include "channel/simulator/PlotFrame.h"

namespace sample_panel {

void DrawLevels(const TTopDown& picture, const std::vector<double>& levels, int left, int right) {
  for (double level : levels)
    if (InPanel(SampleY(level))) picture.HLineAt(left, SampleY(level), right, plot::kGrid);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    const int y = SampleY((levels[i - 1] + levels[i]) / 2);
    std::uint16_t pattern = 0x0F0F;
    if (InPanel(y)) DashHLine(picture.Table(), left, TTopDown::Row(y), right, plot::kDashDot, pattern);
  }
}

}  // namespace sample_panel
