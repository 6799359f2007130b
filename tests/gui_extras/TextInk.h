#pragma once
// Reading drawn text back from a window's pixels: the white box a text was
// drawn on, its dark glyph pixels as a mask, and how well two masks agree.

#include <vector>

#include "testkit/harness/ClientWindow.h"
#include "testkit/harness/Image.h"

namespace textink {

// The smallest rectangle holding every pure white pixel of `area`; empty if none.
guitest::Rect WhiteBox(const guitest::Image& image, guitest::Rect area);

// Dark pixels (glyph ink) of a rectangle, row by row.
class InkMask {
 public:
  InkMask(int width, int height) : width_(width), height_(height), ink_(std::size_t(width) * height) {}
  // The ink of `box` as it appears on screen.
  static InkMask Of(const guitest::Image& image, guitest::Rect box);
  // The ink of `box` turned a quarter clockwise: text that runs upwards reads left to right.
  static InkMask TurnedBack(const guitest::Image& image, guitest::Rect box);

  int width() const { return width_; }
  int height() const { return height_; }
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_ && ink_[index(x, y)]; }
  void set(int x, int y, bool ink) { ink_[index(x, y)] = ink; }
  int count() const;
  // The same mask with its `cells` equal-width columns of glyphs in reverse order.
  InkMask CellsReversed(int cells) const;

 private:
  std::size_t index(int x, int y) const { return std::size_t(y) * width_ + x; }
  int width_, height_;
  std::vector<bool> ink_;
};

// The share of `a`'s ink that has ink of `b` at the same place or a pixel away.
double Coverage(const InkMask& a, const InkMask& b);

}  // namespace textink
