#pragma once
// Platform-internal: where a second window goes beside a first one on the
// screen's work area, frames and all, so that neither covers the other when
// both fit, and so that they overlap as little as they can when not.

#include "platform/FrameExtents.h"

struct TPairPlaces {
  TPlace first, second;  // client areas
};

// `first` is the first window's client area as placed, `second` the size of
// the second's (its x and y are not read). The second goes right of the first,
// tops level, `gap` pixels between the frames; else left of it; else the first
// moves as little as it takes for the pair to fit side by side; and when the
// two are wider than the area, the first goes to one edge and the second to
// the other. Each frame's top-left corner (the title bar) stays on the area.
TPairPlaces PlacePair(TPlace first, TFrameExtents firstFrame, TPlace second, TFrameExtents secondFrame, TPlace area,
                      int gap);
