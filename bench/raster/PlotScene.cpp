#include "PlotScene.h"

#include <cmath>
#include <numbers>

namespace {

double Sinc(double t) {
  return t == 0.0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
}

// The E2PR4 dipulse 1 + 2D - 2D^3 - D^4 of sinc pulses, t in bit periods.
double Dipulse(double t) { return Sinc(t) + 2 * Sinc(t - 1) - 2 * Sinc(t - 3) - Sinc(t - 4); }

// Positions of a grid of `count` lines over `extent` pixels, accumulated in single
// precision and rounded half up, as the grid primitive does.
std::vector<int32_t> GridPositions(int32_t extent, int32_t count) {
  std::vector<int32_t> positions;
  const float step = float(double(extent - 1) / (count - 1));
  for (float p = 0.0f; double(extent) > double(p); p += step)
    positions.push_back(int32_t(double(p) + 0.5));
  return positions;
}

}  // namespace

PlotScene PlotScene::Make() {
  PlotScene scene;
  // 40 fixed pseudo-random bits, 10 columns per bit, the first sampled at x = 100.
  uint32_t state = 12345;
  std::array<int, 40> bits;
  for (int& bit : bits) {
    state = state * 1103515245u + 12345u;
    bit = (state >> 16) & 1;
  }
  for (int32_t x = 0; x < kWidth; ++x) {
    double value = 0;
    for (int k = 0; k < 40; ++k)
      if (bits[k]) value += Dipulse((x - 100 - 10 * k) / 10.0);
    scene.curveRows[x] = int32_t(200 + 50 * float(value));
  }
  for (int32_t j = 0; j < kMarkers; ++j) {
    scene.markerColumns[j] = 100 + 10 * j;
    scene.markerRows[j] = scene.curveRows[100 + 10 * j];
  }
  scene.fineColumns = GridPositions(kWidth, 13);
  scene.coarseColumns = GridPositions(kWidth, 3);
  scene.gridRows = GridPositions(kHeight, 3);
  return scene;
}
