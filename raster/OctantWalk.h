// The integer midpoint recurrence behind every circle routine (internal to raster/).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace raster_detail {

// One point of a walk: its column and row offsets from the centre, the row offset
// in bytes (row times the stride, kept by addition), and the decision value d.
struct OctantPoint {
  int32_t column;
  int32_t row;
  ptrdiff_t rowBytes;
  int32_t d;
};

// Visits the outline points of the octant from the positive x axis up to the
// diagonal, row 0 first: the row offset grows by one every step, the column offset
// (starting at r) shrinks whenever d >= 0. d is the midpoint decision value scaled
// by 4; the walk uses only additions, subtractions and shifts.
template <class Visit>
void WalkOctant(int32_t r, ptrdiff_t stride, Visit visit) {
  assert(r >= 1 && "circle radius must be at least 1");
  OctantPoint p{r, 0, 0, 5 - 4 * r};
  int32_t e = 4;
  do {
    visit(p);
    ++p.row;
    p.rowBytes += stride;
    e += 8;
    if (p.d < 0) {
      p.d += e;
    } else {
      --p.column;
      p.d += e - 8 * p.column;
    }
  } while (p.column >= p.row);
}

// The same recurrence with the roles exchanged, from the top point (0, r): the
// column offset grows by one every step, the row offset shrinks whenever d >= 0
// (so d >= 0 at a visited point means the next step leaves its row). It stops
// before the diagonal; its first point is always visited.
template <class Visit>
void WalkOctantFromTop(int32_t r, ptrdiff_t stride, Visit visit) {
  assert(r >= 1 && "circle radius must be at least 1");
  OctantPoint p{0, r, r * stride, 5 - 4 * r};
  int32_t e = 4;
  do {
    visit(p);
    ++p.column;
    e += 8;
    if (p.d < 0) {
      p.d += e;
    } else {
      --p.row;
      p.rowBytes -= stride;
      p.d += e - 8 * p.row;
    }
  } while (p.column < p.row);
}

}  // namespace raster_detail
