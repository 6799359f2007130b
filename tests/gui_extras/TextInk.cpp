/*
 * Measures black text on a white box in a screenshot. WhiteBox finds the box, Of or TurnedBack
 * reads its dark pixels into a mask laid out along the reading direction, and Coverage compares
 * two masks. CellsReversed supplies the text in the wrong order as a counter-check.
 */
#include "tests/gui_extras/TextInk.h"

#include <algorithm>
#include <cmath>

namespace textink {

using guitest::Image;
using guitest::Rect;
using guitest::Rgb;

namespace {

// Grey 127 sums to 381 and is ink; grey 128 sums to 384 and is not.
bool Dark(Rgb c) { return c.r + c.g + c.b < 3 * 128; }

}  // namespace

Rect WhiteBox(const Image& image, Rect area) {
  // The bounds start inside out, so an area without white leaves right below left.
  int left = area.x + area.width, right = area.x - 1, top = area.y + area.height, bottom = area.y - 1;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x)
      if (image.pixel(x, y) == Rgb{255, 255, 255}) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < left) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

InkMask InkMask::Of(const Image& image, Rect box) {
  InkMask mask(box.width, box.height);
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x) mask.set(x, y, Dark(image.pixel(box.x + x, box.y + y)));
  return mask;
}

InkMask InkMask::TurnedBack(const Image& image, Rect box) {
  // Along the text is up the screen; the glyphs' tops point left.
  InkMask mask(box.height, box.width);
  for (int v = 0; v < box.width; ++v)
    for (int u = 0; u < box.height; ++u) mask.set(u, v, Dark(image.pixel(box.x + v, box.y + box.height - 1 - u)));
  return mask;
}

int InkMask::count() const { return static_cast<int>(std::count(ink_.begin(), ink_.end(), true)); }

InkMask InkMask::CellsReversed(int cells) const {
  InkMask out(width_, height_);
  const double cell = double(width_) / cells;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const int i = std::min(cells - 1, int(x / cell));
      // Cells swap places while x keeps its offset within its cell: at width 120 with 12 cells, x
      // = 3 reads from 113.
      const int from = int(std::lround((cells - 1 - i) * cell + (x - i * cell)));
      out.set(x, y, at(from, y));
    }
  return out;
}

// Ink found only in b goes unnoticed, so the tests take the smaller result of both orders.
double Coverage(const InkMask& a, const InkMask& b) {
  int inked = 0, met = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (!a.at(x, y)) continue;
      ++inked;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = b.at(x + dx, y + dy);
      met += near;
    }
  return inked ? double(met) / inked : 0.0;
}

}  // namespace textink
