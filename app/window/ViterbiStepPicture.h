#pragma once
// The trellis as the detection window shows it while S steps the Viterbi
// detector through the shown run (ViterbiWalk.h). At step k:
//   every branch compared up to k  grey, the survivors of the states reached at
//                                  k green, and where they merge a cyan line
//                                  across the trellis with a ring on the state
//                                  they share
//   the branches into time k       the kept one yellow, the pruned one red
//   beside each state at time k    its metric (white), then the branch metrics
//                                  of the kept (yellow) and the pruned (red)
//                                  branch, right of the column (left of it near
//                                  the picture's edge)
// After the last step the traceback is drawn as the detector's path is, thick
// with a square on each node. What stands above the trellis stays as drawn.

#include <cstdint>

#include "app/window/PictureLayout.h"
#include "channel/runs/ViterbiWalk.h"

// Draws step `step` (0 ... walk.steps.size()) over the trellis area of the buffer (kWidth x kHeight, row 0
// the bottom row), its rows as `layout` puts them.
void DrawViterbiStep(std::uint8_t* const* table, const TPictureLayout& layout, const TViterbiWalk& walk, int step);
