/*
 * Redraws the trellis area from scratch for one step of a finished walk, in layers that partly
 * cover each other. DrawViterbiStep clears the area and dots the nodes, then adds the compared
 * branches, the survivors over them, and on top either the newest step's details or, after the
 * last step, the traceback. The walk is only read, so steps can be drawn in any order.
 */
#include "app/window/ViterbiStepPicture.h"

#include "app/window/PictureDigits.h"
#include "app/window/TopDownPicture.h"
#include "channel/simulator/PlotFrame.h"
#include "raster/Raster.h"

using namespace detection_picture;

namespace {

// The width of a state's metric and its two branch metrics beside it.
constexpr int kNumberWidth = 36, kTextWidth = 3 * kNumberWidth;

// Joins state `from` at time t - 1 to state `to` at time t, so t must be at least 1.
void Branch(const TTopDown& picture, const TPictureLayout& layout, int t, int from, int to, int colour) {
  Line(picture.Table(), ColumnOf(t - 1), TTopDown::Row(layout.StateRowTop(from)), ColumnOf(t),
       TTopDown::Row(layout.StateRowTop(to)), colour);
}

// Step i leads from time i to time i + 1, so the metrics at time 3 are in steps[2]; time 0 has no
// step and uses the start metrics.
const std::vector<double>& MetricsAt(const TViterbiWalk& walk, int time) {
  return time == 0 ? walk.start : walk.steps[static_cast<std::size_t>(time - 1)].metrics;
}

void DrawCompared(const TTopDown& picture, const TPictureLayout& layout, const TViterbiWalk& walk, int step) {
  for (int t = 1; t <= step; ++t) {
    const TViterbiStep& at = walk.steps[static_cast<std::size_t>(t - 1)];
    for (int state = 0; state < layout.states; ++state)
      for (int choice = 0; choice <= 1; ++choice)
        if (at.branches[state][choice] < kUnreached && MetricsAt(walk, t - 1)[at.from[state][choice]] < kUnreached)
          Branch(picture, layout, t, at.from[state][choice], state, plot::kDashDot);
  }
}

void DrawSurvivors(const TTopDown& picture, const TPictureLayout& layout, const TViterbiWalk& walk, int step) {
  for (int state = 0; state < layout.states; ++state) {
    if (!(MetricsAt(walk, step)[state] < kUnreached)) continue;
    const TTargetPath survivor = walk.SurvivorOf(step, state);
    // At step 0 this loop does not run, so only the merge line and its ring are drawn.
    for (int t = 1; t <= step; ++t) Branch(picture, layout, t, survivor[t - 1], survivor[t], plot::kGrid);
  }
  const int merge = walk.MergeTime(step);
  const int shared = walk.SurvivorOf(step, 0)[merge];
  picture.VLineAt(ColumnOf(merge), layout.trellisTop - 6, layout.EventsBottom(), plot::kLimit);
  Ring3(picture.Table(), ColumnOf(merge), TTopDown::Row(layout.StateRowTop(shared)), plot::kLimit);
}

// The newest step's branches and, beside each state, its metric and both branch metrics.
void DrawNewestStep(const TTopDown& picture, const TPictureLayout& layout, const TViterbiWalk& walk, int step) {
  const TViterbiStep& at = walk.steps[static_cast<std::size_t>(step - 1)];
  const int right = ColumnOf(step) + 5;
  // The text is 108 pixels wide; where it would reach the right edge it moves to the left of the
  // column.
  const int left = right + kTextWidth < kWidth ? right : ColumnOf(step) - 5 - kTextWidth;
  for (int state = 0; state < layout.states; ++state) {
    // A negative `kept` means that no branch was kept into this state, and it cannot serve as an
    // index below.
    if (at.kept[state] < 0) continue;
    const int kept = at.kept[state];
    // The pruned branch goes first, so that the kept one stays whole where the two share pixels.
    if (at.branches[state][1 - kept] < kUnreached)
      Branch(picture, layout, step, at.from[state][1 - kept], state, plot::kEdge);
    Branch(picture, layout, step, at.from[state][kept], state, plot::kCurve);
    const int top = layout.StateRowTop(state) - picture_digits::kDigitHeight / 2;
    // Blanks the lines under the numbers, which would otherwise be hard to read.
    picture.Fill(left - 1, top - 1, left + kTextWidth, top + picture_digits::kDigitHeight, plot::kBackground);
    DrawTenths(picture.Table(), kHeight, left, top, at.metrics[state], plot::kMarker);
    DrawTenths(picture.Table(), kHeight, left + kNumberWidth, top, at.branches[state][kept], plot::kCurve);
    if (at.branches[state][1 - kept] < kUnreached)
      DrawTenths(picture.Table(), kHeight, left + 2 * kNumberWidth, top, at.branches[state][1 - kept], plot::kEdge);
  }
}

void DrawTraceback(const TTopDown& picture, const TPictureLayout& layout, const TViterbiWalk& walk) {
  const TTargetPath path = walk.Traceback();
  // Starts at 1 because each segment needs the node before it.
  for (std::size_t t = 1; t < path.size(); ++t)
    LineThick(picture.Table(), ColumnOf(static_cast<int>(t - 1)), TTopDown::Row(layout.StateRowTop(path[t - 1])),
              ColumnOf(static_cast<int>(t)), TTopDown::Row(layout.StateRowTop(path[t])), plot::kCurve);
  for (std::size_t t = 0; t < path.size(); ++t) {
    const int x = ColumnOf(static_cast<int>(t)), y = layout.StateRowTop(path[t]);
    picture.Fill(x - kNodeHalf, y - kNodeHalf, x + kNodeHalf, y + kNodeHalf, plot::kCurve);
  }
}

}  // namespace

void DrawViterbiStep(std::uint8_t* const* table, const TPictureLayout& layout, const TViterbiWalk& walk, int step) {
  const TTopDown picture(table);
  // N steps join N + 1 times, so the last valid step is times - 1.
  const int times = static_cast<int>(walk.steps.size()) + 1;
  picture.Fill(0, layout.eventLabelTop - 2, kWidth - 1, kHeight - 1, plot::kBackground);
  for (int state = 0; state < layout.states; ++state)
    for (int t = 0; t < times; ++t)
      picture.HLineAt(ColumnOf(t), layout.StateRowTop(state), ColumnOf(t), plot::kDashDot);
  DrawCompared(picture, layout, walk, step);
  DrawSurvivors(picture, layout, walk, step);
  // A walk without steps also comes here at step 0. In a longer walk step 0 draws neither, as no
  // branch leads into time 0.
  if (step == times - 1) {
    DrawTraceback(picture, layout, walk);
  } else if (step > 0) {
    DrawNewestStep(picture, layout, walk, step);
  }
}
