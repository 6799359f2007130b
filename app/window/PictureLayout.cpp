#include "app/window/PictureLayout.h"

#include <algorithm>

using namespace detection_picture;

TPictureLayout RecordingLayout(int states, int shownHeight) {
  constexpr int kThresholdRow = kBitRowTop[2] - kBitRowTop[1];
  TPictureLayout layout{kBitAxisTop - kThresholdRow, kEventLabelTop - kThresholdRow, kTrellisTop - kThresholdRow,
                        kStateStep, std::max(states, 1)};
  // The last state's row keeps its node and the sent path beside it inside the rows shown.
  const int lastRow = std::min(shownHeight, kHeight) - 1 - kNodeHalf - 4;
  if (layout.states > 1) layout.stateStep = std::max(kStateStep, (lastRow - layout.trellisTop) / (layout.states - 1));
  return layout;
}
