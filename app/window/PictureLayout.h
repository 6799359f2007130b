#pragma once
// Where the detection window's picture puts what stands below its top panel.
// The ideal channel's rows are DetectionPicture.h's: the bit rows Sent,
// Viterbi and Threshold, the bit axis, the error events' labels and 16 states
// kStateStep apart. A recording channel has no Threshold row, so the rest moves
// up by a row; and its trellis spreads the target's 2^m states over the rows the
// window shows, so that a target of little memory fills its panel too.

#include "app/window/DetectionPicture.h"

struct TPictureLayout {
  int bitAxisTop = 0;
  int eventLabelTop = 0;
  int trellisTop = 0;
  int stateStep = 0;
  int states = 0;

  constexpr int StateRowTop(int state) const { return trellisTop + stateStep * state; }
  // The lowest row an event's shade covers: below the last state's node and the sent path beside it.
  constexpr int EventsBottom() const { return StateRowTop(states - 1) + detection_picture::kNodeHalf + 4; }
};

constexpr TPictureLayout kIdealLayout{detection_picture::kBitAxisTop, detection_picture::kEventLabelTop,
                                      detection_picture::kTrellisTop, detection_picture::kStateStep, kTrellisStates};

// A recording channel's layout for a target of `states` states in a picture whose top `shownHeight` rows show.
TPictureLayout RecordingLayout(int states, int shownHeight);
