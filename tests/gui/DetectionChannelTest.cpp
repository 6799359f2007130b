// The detection window's channel row, driven by its keys in a real window: the
// lines Ctrl+C copies for a recording channel agree with the run read back
// through that channel by the library, and the ideal channel comes back as it was.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/DensityPicture.h"
#include "channel/runs/RecordingRun.h"
#include "channel/simulator/ChannelModel.h"
#include "testkit/ExpectedPicture.h"
#include "testkit/RunningProgram.h"
#include "testkit/SeriesRuns.h"
#include "testkit/harness/GuiTest.h"
#include "tests/gui/DetectionSession.h"

using namespace guitest;
using namespace detection_session;

namespace {

struct ChannelCase {
  const char* what;
  std::vector<std::string> keys;  // pressed after the first run
  const char* settingsLine;
  TRecordingRunSettings settings;
  double snr;
};

}  // namespace

TEST(DetectionChannel, KeysChooseARecordingChannelWhoseCopiedLinesAreTheLibrarysRun) {
  const ChannelCase cases[] = {
      {"Lorentzian, Ds 2.5, EPR4 (Shift+T from E2PR4), 12 dB",
       {"h", "shift+t"},
       "lorentz:2.5 target epr4 taps 15 jitter 0",
       {{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0},
       12},
      {"tanh, Ds 2.3, PR4, 13 taps, jitter 0.02, 12 dB",
       {"h", "h", "shift+d", "shift+d", "t", "t", "shift+k", "shift+k", "j", "j"},
       "tanh:2.3 target pr4 taps 13 jitter 0.02",
       {{TTransitionShape::Tanh, 2.3, 0, 64}, NamedTarget("pr4"), 13, 0.02},
       12},
      {"Lorentzian, Ds 2.5, the optimised target (T from E2PR4), 12 dB",
       {"h", "t"},
       "lorentz:2.5 target optimised taps 15 jitter 0",
       {{TTransitionShape::Lorentz, 2.5, 0, 64}, std::nullopt, 15, 0},
       12},
  };
  const TRunRecord first = FirstSeriesRun();
  for (const ChannelCase& c : cases) {
    DetectionSession session({"--snr", "12"});
    ClientWindow& window = session.window;
    session.Run();
    const std::string ideal = session.Copy();
    ASSERT_EQ(ideal.rfind("SNR: 12.0 dB\n", 0), 0u) << ideal;
    for (const std::string& key : c.keys) window.key(key);
    const std::string lines = session.Copy(ideal);
    window.capture("channel.png");

    const TRecordingRun expected = DetectRecordingRun(first.precodedBits, c.settings, c.snr, 1, 1);
    EXPECT_EQ(Field(lines, "Channel"), c.settingsLine) << c.what;
    EXPECT_EQ(Field(lines, "SNR_p"), "12.0 dB") << c.what;
    EXPECT_EQ(Field(lines, "Raw Data"), BitText(expected.sentUser)) << c.what;
    EXPECT_EQ(Numbers(Field(lines, "Equaliser Taps")), expected.design.taps) << c.what;
    EXPECT_EQ(Numbers(Field(lines, "Target g")), expected.design.target.g) << c.what;
    EXPECT_EQ(Numbers(Field(lines, "Read-back Samples")), expected.readBack) << c.what;
    EXPECT_EQ(Numbers(Field(lines, "Equalised Samples")), expected.equalized) << c.what;
    EXPECT_EQ(Field(lines, "Viterbi"), BitText(expected.detectedUser)) << c.what;
    EXPECT_EQ(Field(lines, "Errors"), "Viterbi " + std::to_string(expected.userErrors)) << c.what;

    // Back to the ideal channel (H steps round): its lines as before, byte for byte.
    const int back = c.settings.channel.shape == TTransitionShape::Tanh ? 1 : 2;
    for (int i = 0; i < back; ++i) window.key("h");
    EXPECT_EQ(session.Copy(lines), ideal) << c.what;
  }
}

// Ctrl+H and Ctrl+T reach the choices H and T keep out of their rounds (erf,
// PR2, PR1221), and H comes back to the ideal channel from erf; the command
// line's gpr:5 is the window's optimised target.
TEST(DetectionChannel, CtrlKeysAndTheCommandLineReachEveryChannelAndTarget) {
  const TRunRecord first = FirstSeriesRun();
  {
    DetectionSession session({"--snr", "12"});
    ClientWindow& window = session.window;
    session.Run();
    const std::string ideal = session.Copy();
    for (const char* key : {"ctrl+h", "ctrl+h", "ctrl+h", "ctrl+t", "ctrl+t", "ctrl+t", "ctrl+shift+t"})
      window.key(key);
    const std::string lines = session.Copy(ideal);
    const TRecordingRunSettings settings{{TTransitionShape::Erf, 2.5, 0, 64}, NamedTarget("pr2"), 15, 0};
    const TRecordingRun expected = DetectRecordingRun(first.precodedBits, settings, 12, 1, 1);
    EXPECT_EQ(Field(lines, "Channel"), "erf:2.5 target pr2 taps 15 jitter 0");
    EXPECT_EQ(Numbers(Field(lines, "Equalised Samples")), expected.equalized);
    EXPECT_EQ(Field(lines, "Viterbi"), BitText(expected.detectedUser));
    window.key("h");
    EXPECT_EQ(session.Copy(lines), ideal) << "H from erf: the ideal channel";
  }
  DetectionSession session({"--snr", "12", "--channel", "tanh:1.5", "--target", "gpr:5", "--taps", "11"});
  session.Run();
  const std::string lines = session.Copy();
  const TRecordingRunSettings settings{{TTransitionShape::Tanh, 1.5, 0, 64}, std::nullopt, 11, 0};
  const TRecordingRun expected = DetectRecordingRun(first.precodedBits, settings, 12, 1, 1);
  EXPECT_EQ(Field(lines, "Channel"), "tanh:1.5 target optimised taps 11 jitter 0");
  EXPECT_EQ(Numbers(Field(lines, "Target g")), expected.design.target.g);
  EXPECT_EQ(Numbers(Field(lines, "Equalised Samples")), expected.equalized);
}

// V shows the read-back: each noisy read-back sample's ring centred on its value's row, the rows
// standing for the unit fitted to the read-back's peak.
TEST(DetectionChannel, TheReadBackViewMarksEachReadBackSampleAtItsValue) {
  constexpr int kPictureLeft = 90, kPictureTop = 68;
  constexpr int kSamplesMiddle = 110, kLevelPixels = 30, kStep = 13, kLeft = 14;
  DetectionSession session({"--snr", "22", "--channel", "lorentz:2.5", "--target", "epr4", "--jitter", "0.03"});
  ClientWindow& window = session.window;
  RunningProgram& program = session.program;
  session.Run();
  const std::string lines = session.Copy();
  window.key("v");
  const std::string readBackLine = Field(lines, "Read-back Samples");
  const std::string firstText = lines.substr(lines.find("Read-back Samples (from ") + 24);
  const int first = std::stoi(firstText);
  const std::vector<double> readBack = Numbers(readBackLine);
  const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0.03};
  const double unit =
      ReadBackUnit(DetectRecordingRun(FirstSeriesRun().precodedBits, settings, 22, 1, 1), settings.channel);
  EXPECT_LT(unit, 1) << "the read-back's peak is under 1: its view is magnified";
  const Rgb yellow{255, 255, 0};
  const auto ringRow = [&](int n) {
    const double value = readBack.at(static_cast<std::size_t>(n - first));
    return kPictureTop + kSamplesMiddle - static_cast<int>(std::lround(value / unit * kLevelPixels));
  };
  const auto ringShown = [&](const Image& image, int n) {
    const int x = kPictureLeft + kLeft + kStep * n;
    return image.pixel(x, ringRow(n) - 3) == yellow && image.pixel(x, ringRow(n) + 3) == yellow;
  };
  // Until the view shows the first sample's ring where the read-back puts it (bounded).
  Image shown = window.grab({0, 0, window.geometry().width, window.geometry().height});
  try {
    waitUntil("the read-back view", program.server.timeout(), [&] {
      shown = window.grab({0, 0, window.geometry().width, window.geometry().height});
      return ringShown(shown, 0);
    });
  } catch (const HarnessError&) {
    // Reported sample by sample below.
  }
  window.capture("read-back.png");
  // EPR4's memory is 3: 43 samples, all within the panel at this density.
  for (int n = 0; n < kBitsPerRun + 3; ++n) EXPECT_TRUE(ringShown(shown, n)) << "sample " << n << "'s ring";
}
