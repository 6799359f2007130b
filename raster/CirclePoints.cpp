// Circle geometry as point lists: the quarter arc, the closed circle built from
// it, and the left and right edges of every row of the disc.
#include <cassert>

#include "raster/OctantWalk.h"
#include "raster/Raster.h"

using namespace raster_detail;

// The octant from (r, 0) to the diagonal, then its mirror image back to (0, r);
// a point on the diagonal is written once.
void QuarterCirclePoints(int32_t r, TPoint32* points, int32_t& count) {
  int32_t m = 0;
  WalkOctant(r, 0, [&](const OctantPoint& p) { points[m++] = {p.column, p.row}; });
  int32_t n = m;
  const TPoint32 last = points[m - 1];
  const int32_t firstMirrored = last.x == last.y ? m - 2 : m - 1;
  for (int32_t k = firstMirrored; k >= 0; --k) points[n++] = {points[k].y, points[k].x};
  count = n;
}

// Anticlockwise from (r, 0) around to (r, 0) again: every outline point once, the
// start point repeated at the end.
void FullCirclePoints(const TPoint32* quarter, TPoint32* points, int32_t n) {
  assert(n >= 3 && "a closed circle needs a quarter arc of at least three points");
  int32_t out = 0;
  for (int32_t k = 0; k < n; ++k) points[out++] = quarter[k];
  for (int32_t k = n - 2; k >= 1; --k) points[out++] = {-quarter[k].x, quarter[k].y};
  for (int32_t k = 0; k < n; ++k) points[out++] = {-quarter[k].x, -quarter[k].y};
  for (int32_t k = n - 2; k >= 0; --k) points[out++] = {quarter[k].x, -quarter[k].y};
}

// From the top row down: the arc's records with the largest x of each row, then
// those rows mirrored below the axis.
void CircleSpans(const TPoint32* quarter, TPoint32* left, TPoint32* right, int32_t n,
                 int32_t& rows) {
  assert(n >= 2 && "a quarter arc has at least two points");
  int32_t count = 0;
  const auto append = [&](int32_t x, int32_t y) {
    right[count] = {x, y};
    left[count] = {-x, y};
    ++count;
  };
  for (int32_t k = n - 1; k >= 1; --k) {
    if (quarter[k].y != quarter[k - 1].y) append(quarter[k].x, quarter[k].y);
  }
  append(quarter[0].x, quarter[0].y);
  for (int32_t k = count - 2; k >= 0; --k) append(right[k].x, -right[k].y);
  rows = count;
}
