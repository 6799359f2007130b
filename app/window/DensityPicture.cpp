/*
 * Paints one run from top to bottom: a panel chosen by the view, the sent and detected bits, their
 * axis and the trellis. The samples, the read-back and the trellis share ColumnOf, so that sample
 * n stands above time n of the trellis. The read-back is divided by a unit before it becomes a
 * pixel row, and ViewUnit gives a caller the unit of the chosen view for its value labels. Nothing
 * is kept between calls: the unit and the trellis are worked out again from the run.
 */
#include "app/window/DensityPicture.h"

#include <algorithm>
#include <cmath>

#include "app/window/DetectionPicture.h"
#include "app/window/EyePicture.h"
#include "app/window/PictureDigits.h"
#include "app/window/SamplePanel.h"
#include "app/window/TapsPicture.h"
#include "app/window/TopDownPicture.h"
#include "channel/runs/TargetRunEvents.h"
#include "channel/runs/TargetTrellis.h"
#include "channel/simulator/PlotFrame.h"
#include "raster/Raster.h"

using namespace detection_picture;
using sample_panel::InPanel;
using sample_panel::SampleY;

namespace {

// The written bits with the tail of m zeros.
std::vector<std::uint8_t> WithTail(const std::vector<std::uint8_t>& bits, int memory) {
  // The zeros give the tail samples a bit of their own: 40 bits and a memory of 4 make a frame of
  // 44.
  std::vector<std::uint8_t> frame(bits);
  frame.resize(bits.size() + static_cast<std::size_t>(memory), 0);
  return frame;
}

void DrawSamples(const TTopDown& picture, const TRecordingRun& run) {
  const TPartialResponseTarget& target = run.design.target;
  const int samples = static_cast<int>(run.equalized.size());
  // Half a step is added at either end, so that the first and last samples have a whole column
  // around them.
  const int left = kLeft - kStep / 2, right = ColumnOf(samples - 1) + kStep / 2;
  sample_panel::DrawLevels(picture, TargetLevels(target), left, right);
  picture.VLineAt(ColumnOf(kBitsPerRun) - kStep / 2, kSamplesTop, kSamplesTop + kSamplesHeight - 1, plot::kEdge);
  // Both are indexed by sample below, so run.equalized must not be longer than the written bits
  // and their tail.
  const std::vector<std::uint8_t> frame = WithTail(run.written, target.Memory());
  const TTargetPath states = PathOfWrittenBits(run.written, target.Memory());
  for (int k = 0; k < samples; ++k) {
    // The level of the branch the sent path takes at k, without noise. Its ring is drawn first, so
    // that the sample's own ring lies over it where they meet.
    const int clean = SampleY(target.BranchLevel(states[k], frame[k]));
    if (InPanel(clean)) Ring2(picture.Table(), ColumnOf(k), TTopDown::Row(clean), plot::kMarker);
    const int y = SampleY(run.equalized[k]);
    if (InPanel(y)) Ring3(picture.Table(), ColumnOf(k), TTopDown::Row(y), plot::kCurve);
  }
}

// Column x stands at t = (x - kLeft) / kStep + phase, as sample n at ColumnOf(n) stands at n + phase.
double ColumnTime(int x, const TRecordingChannel& channel) {
  // The cast keeps the fraction: a column half-way between samples 2 and 3 stands at 2.5 + phase.
  return static_cast<double>(x - kLeft) / kStep + channel.phase;
}

int ReadBackSamples(const TRecordingRun& run) { return kBitsPerRun + run.design.target.Memory(); }

// The read-back sample at sample n's column, when the run has one there.
const double* ReadBackSample(const TRecordingRun& run, int n) {
  // readBack[0] belongs to sample firstSample: with firstSample at -7, sample 0 is readBack[7].
  const long index = n - run.firstSample;
  if (index < 0 || index >= static_cast<long>(run.readBack.size())) return nullptr;
  return &run.readBack[static_cast<std::size_t>(index)];
}

void DrawReadBack(const TTopDown& picture, const TRecordingRun& run, const TRecordingChannel& channel) {
  const int samples = ReadBackSamples(run);
  const int left = kLeft - kStep / 2, right = ColumnOf(samples - 1) + kStep / 2;
  const double unit = ReadBackUnit(run, channel);
  for (int value = -3; value <= 3; ++value) picture.HLineAt(left, SampleY(value), right, plot::kGrid);
  picture.VLineAt(ColumnOf(kBitsPerRun) - kStep / 2, kSamplesTop, kSamplesTop + kSamplesHeight - 1, plot::kEdge);
  const std::vector<std::uint8_t> frame = WithTail(run.written, run.design.target.Memory());
  // -1 means that no column has been drawn yet, so the first one just sets where the line starts.
  int previousY = -1;
  for (int x = left; x <= right; ++x) {
    // Clamped, while a ring outside the panel is left out: a dropped point would break the line.
    const int y = sample_panel::ClampToPanel(SampleY(ReadBackAt(channel, frame, ColumnTime(x, channel)) / unit));
    if (previousY >= 0) Line(picture.Table(), x - 1, TTopDown::Row(previousY), x, TTopDown::Row(y), plot::kMarker);
    previousY = y;
  }
  for (int n = 0; n < samples; ++n) {
    const double* sample = ReadBackSample(run, n);
    if (!sample) continue;
    const int y = SampleY(*sample / unit);
    if (InPanel(y)) Ring3(picture.Table(), ColumnOf(n), TTopDown::Row(y), plot::kCurve);
  }
  // The written transitions under the waveform: t = k, back to the quiet medium after the frame.
  const int bottom = kSamplesTop + kSamplesHeight - 4, top = bottom - 10;
  // The medium starts at 0, so a first bit of 1 is already a transition. The frame 1 1 0 1 0 0
  // gets ticks at k = 0, 2, 3 and 4, in turn rising and falling.
  int previous = 0;
  for (std::size_t k = 0; k <= frame.size(); ++k) {
    const int c = k < frame.size() ? frame[k] : 0;
    if (c != previous) {
      // ColumnTime solved for x: with a phase of 0.5, the transition at k = 3 stands 2.5 steps
      // right of kLeft.
      const int x = kLeft + static_cast<int>(std::lround((static_cast<double>(k) - channel.phase) * kStep));
      picture.VLineAt(x, top, bottom, plot::kEdge);
      picture.HLineAt(x - 2, c > previous ? top : bottom, x + 2, plot::kEdge);
    }
    previous = c;
  }
}

void DrawPath(const TTopDown& picture, const TPictureLayout& layout, const TTargetPath& states, int offset, int colour,
              bool thick) {
  // Written as t + 1 < size because size() - 1 would wrap round to a huge number for an empty
  // path.
  for (std::size_t t = 0; t + 1 < states.size(); ++t) {
    // The offset is added before the row is flipped for the bitmap, so a positive one moves the
    // path down.
    const int x1 = ColumnOf(static_cast<int>(t)), y1 = TTopDown::Row(layout.StateRowTop(states[t]) + offset);
    const int x2 = ColumnOf(static_cast<int>(t + 1)), y2 = TTopDown::Row(layout.StateRowTop(states[t + 1]) + offset);
    if (thick) LineThick(picture.Table(), x1, y1, x2, y2, colour);
    else Line(picture.Table(), x1, y1, x2, y2, colour);
  }
}

// Each event shaded over the samples it changes, its squared distance above the trellis.
void DrawEvents(const TTopDown& picture, const TPictureLayout& layout, const TRecordingRun& run) {
  for (const TTargetRunEvent& found : FindTargetRunEvents(run.design.target, run.written, run.detected)) {
    const int first = static_cast<int>(found.event.start), last = static_cast<int>(found.samplesEnd);
    picture.Fill(ColumnOf(first), layout.eventLabelTop - 2, ColumnOf(last), layout.EventsBottom(), kEventShade);
    DrawTenths(picture.Table(), kHeight, ColumnOf(first) + 2, layout.eventLabelTop, found.distanceSquared,
               plot::kMarker);
  }
}

void DrawTrellis(const TTopDown& picture, const TPictureLayout& layout, const TRecordingRun& run) {
  const int memory = run.design.target.Memory();
  const TTargetTrellis trellis = BuildTargetTrellis(run.design.target, run.equalized);
  const TTargetPath sent = PathOfWrittenBits(run.written, memory);
  const int times = static_cast<int>(sent.size());
  // From here the order is the painting order: shades, state dots, survivors, the sent path, the
  // Viterbi path and its nodes. Later parts cover earlier ones, so the shades must come first or
  // they would hide the trellis.
  DrawEvents(picture, layout, run);
  for (int state = 0; state < (1 << memory); ++state)
    for (int t = 0; t < times; ++t)
      picture.HLineAt(ColumnOf(t), layout.StateRowTop(state), ColumnOf(t), plot::kDashDot);
  for (const TTargetPath& survivor : trellis.survivors) DrawPath(picture, layout, survivor, 0, plot::kGrid, false);
  for (int t = 0; t + 1 < times; ++t) {
    // A segment is skipped only when both its ends agree. If the paths differ at times 5 and 6,
    // the segments 4-5, 5-6 and 6-7 are drawn, which shows where they part and meet again.
    // trellis.best must hold as many times as the sent path.
    if (sent[t] == trellis.best[t] && sent[t + 1] == trellis.best[t + 1]) continue;
    LineThick(picture.Table(), ColumnOf(t), TTopDown::Row(layout.StateRowTop(sent[t]) + 3), ColumnOf(t + 1),
              TTopDown::Row(layout.StateRowTop(sent[t + 1]) + 3), plot::kLimit);
  }
  DrawPath(picture, layout, trellis.best, 0, plot::kCurve, true);
  for (int t = 0; t < times; ++t) {
    const int x = ColumnOf(t), y = layout.StateRowTop(trellis.best[t]);
    picture.Fill(x - kNodeHalf, y - kNodeHalf, x + kNodeHalf, y + kNodeHalf, plot::kCurve);
  }
}

void DrawTopPanel(const TTopDown& picture, const TRecordingRun& run, const TRecordingChannel& channel,
                  TDensityView view, std::span<const TRunEye> eyes) {
  switch (view) {
    case TDensityView::Equalized: DrawSamples(picture, run); break;
    case TDensityView::ReadBack: DrawReadBack(picture, run, channel); break;
    case TDensityView::Eye: DrawEyeDiagram(picture, eyes, TargetLevels(run.design.target)); break;
    case TDensityView::Equalizer: DrawTaps(picture, run.design.taps); break;
  }
}

}  // namespace

std::vector<double> TargetLevels(const TPartialResponseTarget& target) {
  std::vector<double> levels;
  for (int state = 0; state < target.States(); ++state)
    for (int bit = 0; bit <= 1; ++bit) levels.push_back(target.BranchLevel(state, bit));
  // Sorted first because std::unique merges neighbours only. 16 states give 32 branch levels, many
  // of them equal; the tolerance joins those that differ just by rounding.
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end(), [](double a, double b) { return std::abs(a - b) < 1e-9; }),
               levels.end());
  return levels;
}

double ReadBackUnit(const TRecordingRun& run, const TRecordingChannel& channel) {
  const int samples = ReadBackSamples(run);
  const std::vector<std::uint8_t> frame = WithTail(run.written, run.design.target.Memory());
  double peak = 0;
  // The same columns and samples as DrawReadBack draws. Change the two together, or a peak that is
  // drawn but not measured here would run out of the panel.
  for (int x = kLeft - kStep / 2; x <= ColumnOf(samples - 1) + kStep / 2; ++x)
    peak = std::max(peak, std::abs(ReadBackAt(channel, frame, ColumnTime(x, channel))));
  for (int n = 0; n < samples; ++n)
    if (const double* sample = ReadBackSample(run, n)) peak = std::max(peak, std::abs(*sample));
  return sample_panel::FittedUnit(peak);
}

double ViewUnit(const TRecordingRun& run, const TRecordingChannel& channel, TDensityView view) {
  switch (view) {
    case TDensityView::Equalized: return 1;
    case TDensityView::ReadBack: return ReadBackUnit(run, channel);
    // Taken from the target's levels alone, so the eye's scale stays put from run to run while the
    // target does.
    case TDensityView::Eye: return EyeUnit(TargetLevels(run.design.target));
    case TDensityView::Equalizer: return TapsUnit(run.design.taps);
  }
  // Reached only by a value that is none of the enumerators, which a scoped enum can still hold.
  return 1;
}

void DrawDensityPicture(std::uint8_t* const* table, const TRecordingRun& run, const TRecordingChannel& channel,
                        TDensityView view, std::span<const TRunEye> eyes, const TPictureLayout& layout) {
  // The parts below paint just their own pixels, so the last picture has to go first.
  ClearBmp(table, kWidth, kHeight);
  const TTopDown picture(table);
  DrawTopPanel(picture, run, channel, view, eyes);
  // The last argument is the row a bit is compared with: the sent bits are compared with
  // themselves, so none of them shows as wrong.
  DrawBitRow(table, 0, run.sentUser, run.sentUser);
  DrawBitRow(table, 1, run.detectedUser, run.sentUser);
  DrawBitAxis(table, layout.bitAxisTop);
  DrawTrellis(picture, layout, run);
}
