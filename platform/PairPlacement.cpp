#include "platform/PairPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace {

int OuterWidth(const TPlace& client, const TFrameExtents& frame) { return frame.left + client.width + frame.right; }

// The left edge of the pair's frames: where the first frame starts and the second one.
struct TOuterLefts {
  int first, second;
};

TOuterLefts SideBySide(int firstLeft, int firstWidth, int secondWidth, int gap, int areaLeft, int areaRight) {
  const int rightOfFirst = firstLeft + firstWidth + gap, leftOfFirst = firstLeft - gap - secondWidth;
  if (rightOfFirst + secondWidth <= areaRight) return {firstLeft, rightOfFirst};
  if (leftOfFirst >= areaLeft) return {firstLeft, leftOfFirst};
  const int pairWidth = firstWidth + gap + secondWidth;
  if (pairWidth <= areaRight - areaLeft) {
    // The first moves left for the second to go right of it, or right for it to go left: the shorter move.
    const int movedLeft = areaRight - pairWidth, movedRight = areaLeft + secondWidth + gap;
    if (std::abs(firstLeft - movedLeft) <= std::abs(movedRight - firstLeft))
      return {movedLeft, movedLeft + firstWidth + gap};
    return {movedRight, areaLeft};
  }
  // Too wide for both: each at its own edge, the second one's title bar on the area.
  return {areaLeft, std::max(areaLeft, areaRight - secondWidth)};
}

}  // namespace

TPairPlaces PlacePair(TPlace first, TFrameExtents firstFrame, TPlace second, TFrameExtents secondFrame, TPlace area,
                      int gap) {
  const TOuterLefts lefts = SideBySide(first.x - firstFrame.left, OuterWidth(first, firstFrame),
                                       OuterWidth(second, secondFrame), gap, area.x, area.x + area.width);
  first.x = lefts.first + firstFrame.left;
  second.x = lefts.second + secondFrame.left;
  // Tops level, the frames' tops: the title bars side by side.
  second.y = first.y - firstFrame.top + secondFrame.top;
  return {FrameOnArea(first, firstFrame, area), FrameOnArea(second, secondFrame, area)};
}
