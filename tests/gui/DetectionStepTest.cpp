// S steps the Viterbi detector through the shown run in a real window: until
// the last step no path is drawn thick; at the last step the thick path, read
// from its node squares, is the detector's; S once more shows the trellis as
// detected. (That stepping changes no count the in-process form test holds.)

#include <string>
#include <vector>

#include "app/window/PictureLayout.h"
#include "channel/runs/RecordingRun.h"
#include "channel/runs/RunDetection.h"
#include "testkit/RunningProgram.h"
#include "testkit/SeriesRuns.h"
#include "testkit/harness/GuiTest.h"
#include "tests/gui/DetectionSession.h"

using namespace guitest;
using namespace detection_session;

namespace {

constexpr int kPictureLeft = 90, kPictureTop = 68;

// The written bits of the thick path's node squares at times 1 ... Nf, or why there is none.
std::string ThickPathWritten(const Image& shown, const TPictureLayout& layout) {
  namespace dp = detection_picture;
  const Rgb yellow{255, 255, 0};
  std::string bits;
  for (int t = 1; t <= kBitsPerRun; ++t) {
    int found = -1;
    for (int state = 0; state < layout.states; ++state) {
      const int x = kPictureLeft + dp::ColumnOf(t), y = kPictureTop + layout.StateRowTop(state);
      bool square = true;
      for (int dy = -dp::kNodeHalf; dy <= dp::kNodeHalf; ++dy)
        for (int dx = -dp::kNodeHalf; dx <= dp::kNodeHalf; ++dx)
          square = square && shown.pixel(x + dx, y + dy) == yellow;
      if (square) found = found < 0 ? state : -2;
    }
    if (found < 0) return "no single thick node at time " + std::to_string(t);
    bits += static_cast<char>('0' + (found & 1));
  }
  return bits;
}

std::string Text(std::span<const std::uint8_t> bits) {
  std::string text;
  for (std::uint8_t bit : bits) text += static_cast<char>('0' + bit);
  return text;
}

struct StepCase {
  const char* what;
  std::vector<std::string> args;
  int memory;
  std::string detected;  // the detector's written bits
  TPictureLayout layout;
};

std::string ShownOnce(DetectionSession& session, const TPictureLayout& layout, const std::string& expected) {
  std::string shown;
  try {
    waitUntil("the thick path", session.program.server.timeout(), [&] {
      shown = ThickPathWritten(
          session.window.grab({0, 0, session.window.geometry().width, session.window.geometry().height}), layout);
      return shown == expected;
    });
  } catch (const HarnessError&) {
    // Compared, and reported, by the caller.
  }
  return shown;
}

}  // namespace

TEST(DetectionStep, SteppingToTheEndDrawsTheDetectorsPath) {
  const TRunRecord first = FirstSeriesRun();
  const TRunDetection ideal = DetectRun(first.rawBits, first.precodedBits, 6.0, 1, 1);
  const TRecordingRunSettings epr4{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0};
  const TRecordingRun recording = DetectRecordingRun(first.precodedBits, epr4, 10.0, 1, 1);
  const StepCase cases[] = {
      {"the ideal channel at 6 dB",
       {"--snr", "6"},
       4,
       Text(std::span(ideal.viterbiPrecoded).first(kBitsPerRun)),
       kIdealLayout},
      {"EPR4 at Ds 2.5, 10 dB",
       {"--snr", "10", "--channel", "lorentz:2.5", "--target", "epr4"},
       3,
       Text(recording.detected),
       RecordingLayout(8, detection_picture::kHeight)},
  };
  for (const StepCase& c : cases) {
    DetectionSession session(c.args);
    session.Run();
    for (int k = 1; k < kBitsPerRun; ++k) session.window.key("s");
    session.window.key("shift+s");
    session.window.key("s");
    const TPictureLayout& layout = c.layout;
    EXPECT_NO_THROW(waitUntil("no thick path before the end", session.program.server.timeout(), [&] {
      return ThickPathWritten(
                 session.window.grab({0, 0, session.window.geometry().width, session.window.geometry().height}), layout)
          .starts_with("no single thick node");
    })) << c.what;
    for (int k = kBitsPerRun; k <= kBitsPerRun + c.memory; ++k) session.window.key("s");
    EXPECT_EQ(ShownOnce(session, c.layout, c.detected), c.detected) << c.what << ": the traceback";
    session.window.capture("stepped-to-the-end.png");
    session.window.key("s");  // past the end: the trellis as detected, its thick path the same
    EXPECT_EQ(ShownOnce(session, c.layout, c.detected), c.detected) << c.what << ": the detected trellis";
  }
}
