#pragma once
// The eye diagram's traces counted per pixel, so that where many runs pass
// reads apart from where few do: each segment of a trace adds one to every
// pixel it covers (its end left to the next segment, so that a trace counts
// once at each joint).

#include <cstdint>
#include <vector>

class TEyeCounts {
 public:
  // The counted area: x = left ... left + width - 1, y = top ... top + height - 1 (y from the top).
  TEyeCounts(int left, int top, int width, int height);

  // The segment from (x1, y1) up to, not including, (x2, y2); pixels outside the area are not counted.
  void AddSegment(int x1, int y1, int x2, int y2);
  // One pixel, as a trace's last point.
  void AddPoint(int x, int y);

  int At(int x, int y) const;
  // The counts of row y (inside the area), from x = left on.
  const std::uint16_t* CountsOfRow(int y) const { return &counts_[static_cast<std::size_t>(y - top_) * width_]; }
  int Most() const;

 private:
  bool Inside(int x, int y) const;
  void AddClipped(int x1, int y1, int x2, int y2);

  int left_, top_, width_, height_;
  // Row by row from the top; 32 kept runs pass a pixel some 3 000 times at most.
  std::vector<std::uint16_t> counts_;
};

// The ramp step (0 ... steps - 1) of a pixel `count` traces pass (1 or more) when
// the most any pixel has is `most`: on a log scale, so that a single trace still shows beside many.
int DensityStep(int count, int most, int steps);
