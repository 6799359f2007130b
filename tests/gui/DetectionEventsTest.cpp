// A recording channel's error events in a real window: on PR4 and EPR4 the
// first event of a run is shaded and its label, read from the pixels, is the
// squared distance of its error sequence through the target, worked out here
// from the run's written and detected bits.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/window/DetectionPicture.h"
#include "app/window/PictureDigits.h"
#include "app/window/PictureLayout.h"
#include "channel/runs/RecordingRun.h"
#include "testkit/RunningProgram.h"
#include "testkit/SeriesRuns.h"
#include "testkit/harness/GuiTest.h"
#include "tests/gui/DetectionSession.h"

using namespace guitest;
using namespace detection_session;

namespace {

constexpr int kPictureLeft = 90, kPictureTop = 68;
constexpr int kMostRuns = 12;
const Rgb kWhite{255, 255, 255};

// The first event of e = detected - written: from its first nonzero to its last, closed by m zeros,
// and its squared distance sum_k (sum_i g_i e_{k-i})^2 over the frame and its tail.
struct FirstEvent {
  int start = -1;
  double distanceSquared = 0;
};

FirstEvent FirstEventOf(const TRecordingRun& run) {
  const std::vector<double>& g = run.design.target.g;
  const int memory = static_cast<int>(g.size()) - 1, bits = static_cast<int>(run.written.size());
  std::vector<int> e(static_cast<std::size_t>(bits + memory), 0);
  FirstEvent first;
  for (int k = 0, agreeing = 0; k < bits; ++k) {
    const int error = run.detected[k] - run.written[k];
    if (first.start < 0 && error == 0) continue;
    if (first.start < 0) first.start = k;
    agreeing = error == 0 ? agreeing + 1 : 0;
    if (agreeing == memory) break;
    e[k] = error;
  }
  for (std::size_t k = 0; k < e.size(); ++k) {
    double moved = 0;
    for (std::size_t i = 0; i < g.size() && i <= k; ++i) moved += g[i] * e[k - i];
    first.distanceSquared += moved * moved;
  }
  return first;
}

// The white digits written from (x, top) on, read glyph by glyph against the picture's own digits.
std::string DigitsAt(const Image& shown, int x, int top) {
  namespace pd = picture_digits;
  std::string text;
  for (;; x += pd::kAdvance) {
    int found = -1;
    bool any = false;
    for (int digit = 0; digit <= 9; ++digit) {
      std::vector<std::uint8_t> cells(pd::kAdvance * pd::kDigitHeight, 0);
      std::vector<std::uint8_t*> rows;
      for (int row = 0; row < pd::kDigitHeight; ++row) rows.push_back(&cells[row * pd::kAdvance]);
      DrawDigits(rows.data(), pd::kDigitHeight, 0, 0, digit, 1);
      bool same = true;
      for (int row = 0; row < pd::kDigitHeight; ++row)
        for (int dot = 0; dot < pd::kDigitWidth; ++dot) {
          const bool ink = shown.pixel(x + dot, top + row) == kWhite;
          any = any || ink;
          same = same && ink == (rows[pd::kDigitHeight - 1 - row][dot] != 0);
        }
      if (same) found = digit;
    }
    if (!any) return text;
    if (found < 0) return text + "?";
    text += static_cast<char>('0' + found);
  }
}

}  // namespace

TEST(DetectionEvents, OnPr4AndEpr4AnEventsLabelIsItsSquaredDistance) {
  namespace dp = detection_picture;
  const std::vector<TRunRecord> runs = SeriesRuns(kMostRuns);
  for (const char* target : {"pr4", "epr4"}) {
    const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget(target), 15, 0};
    int number = 0;
    FirstEvent event;
    for (int n = 1; n <= kMostRuns && event.start < 0; ++n) {
      event = FirstEventOf(DetectRecordingRun(runs[n - 1].precodedBits, settings, 10, 1, n));
      number = n;
    }
    ASSERT_GE(event.start, 0) << target << ": no error in " << kMostRuns << " runs at 10 dB";

    DetectionSession session({"--snr", "10", "--channel", "lorentz:2.5", "--target", target});
    for (int n = 1; n <= number; ++n) session.Run();
    const TPictureLayout layout = RecordingLayout(NamedTarget(target).States(), dp::kHeight);
    const int x = kPictureLeft + dp::ColumnOf(event.start) + 2, top = kPictureTop + layout.eventLabelTop;
    const std::string expected = std::to_string(std::lround(event.distanceSquared));
    Image shown;
    try {
      waitUntil("the event's label", session.program.server.timeout(), [&] {
        shown = session.window.grab({0, 0, session.window.geometry().width, session.window.geometry().height});
        return DigitsAt(shown, x, top) == expected;
      });
    } catch (const HarnessError&) {
      // Reported below.
    }
    session.window.capture(std::string(target) + "-events.png");
    EXPECT_EQ(DigitsAt(shown, x, top), expected) << target << " run " << number << " event at bit " << event.start;
    const Rgb shade{dp::kEventShadeRgb[0], dp::kEventShadeRgb[1], dp::kEventShadeRgb[2]};
    EXPECT_EQ(shown.pixel(x - 1, top - 1), shade) << target << ": the event's shade";
  }
}
