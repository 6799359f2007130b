#include "app/window/EyePicture.h"

#include <cstdlib>

#include "app/window/PictureDigits.h"
#include "app/window/SamplePanel.h"
#include "channel/simulator/PlotFrame.h"

using namespace eye_picture;
using sample_panel::ClampToPanel;
using sample_panel::SampleY;

namespace {

// The two bit periods around each sample k of one run, k - 1 and k + 1 within the run.
void DrawTraces(const TTopDown& picture, const TRunEye& eye, int colour) {
  const int points = 2 * eye.offsets;
  for (int k = 1; k + 1 < eye.Samples(); ++k) {
    int previousX = 0, previousY = 0;
    for (int p = 0; p <= points; ++p) {
      const int x = kLeft + p * kBitPixels / eye.offsets;
      const int y = ClampToPanel(SampleY(eye.At(k - 1 + p / eye.offsets, p % eye.offsets)));
      if (p > 0) Line(picture.Table(), previousX, TTopDown::Row(previousY), x, TTopDown::Row(y), colour);
      previousX = x, previousY = y;
    }
  }
}

void DrawInstants(const TTopDown& picture) {
  namespace dp = detection_picture;
  for (int x : {kLeft, kCentre, kRight})
    for (int y = dp::kSamplesTop + 4; y <= dp::kSamplesTop + dp::kSamplesHeight - 5; y += 3)
      picture.HLineAt(x, y, x, plot::kDashDot);
}

// Under each instant its time from the sample in bit periods: -1, 0 and 1.
void DrawTimeAxis(const TTopDown& picture) {
  namespace dp = detection_picture;
  const int top = dp::kSamplesTop + dp::kSamplesHeight - 12;
  for (int t = -1; t <= 1; ++t) {
    const int x = kLeft + (t + 1) * kBitPixels + (t < 0 ? 3 : t > 0 ? -3 : 0) - DigitsWidth(std::abs(t)) / 2;
    DrawDigits(picture.Table(), dp::kHeight, x, top, std::abs(t), plot::kMarker);
    if (t < 0) picture.HLineAt(x - 5, top + picture_digits::kDigitHeight / 2, x - 2, plot::kMarker);
  }
}

}  // namespace

void DrawEyeDiagram(const TTopDown& picture, std::span<const TRunEye> eyes, const std::vector<double>& levels) {
  namespace dp = detection_picture;
  sample_panel::DrawLevels(picture, levels, kLeft, kRight);
  DrawInstants(picture);
  for (std::size_t i = 0; i < eyes.size(); ++i)
    DrawTraces(picture, eyes[i], i + 1 == eyes.size() ? plot::kCurve : dp::kOlderTrace);
  DrawTimeAxis(picture);
}
