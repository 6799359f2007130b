// The detection form inspected in this process: its counts line as runs come
// and the SNR or the noise changes. The display connection goes to a private
// X server; the message loop never runs.

#include <functional>
#include <memory>
#include <string>

#include "app/window/DetectionForm.h"
#include "channel/PlotBuffer.h"
#include "channel/Run.h"
#include "platform/Application.h"
#include "testkit/harness/GuiTest.h"

namespace {

std::unique_ptr<guitest::XServer> server;
TDetectionForm* form = nullptr;

class DetectionFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<guitest::XServer>(guitest::serverOptionsForCurrentTest());
    setenv("DISPLAY", server->displayName().c_str(), 1);
    Application->Initialize();
    Application->CreateForm(form);
  }
};

// The bits counted, as the counts line says them: "since the SNR was set: N bits".
std::string CountedBits(const std::string& countsLine) {
  const std::string lead = "since the SNR was set: ";
  const std::size_t at = countsLine.find(lead);
  if (at == std::string::npos) return "no counts in: " + countsLine;
  const std::size_t start = at + lead.size();
  return countsLine.substr(start, countsLine.find(" bits", start) - start);
}

std::string Counts() { return CountedBits(AnsiString(form->CountsLabel->Caption)); }

// Each change of the noise counts the shown run afresh at the new SNR, and runs after it add up.
TEST_F(DetectionFormTest, TheCountsHoldOnlyRunsOfTheSnrNowSet) {
  TRunSeries series;
  TPlotBuffer plot;
  TRunRecord run;
  long number = 0;
  const auto nextRun = [&] {
    series.Next(run, plot.ScanTable());
    form->ShowRun(++number, run);
  };
  struct TStep {
    const char* what;
    std::function<void()> act;
    const char* bits;
  };
  const TStep steps[] = {
      {"three runs at 12 dB", [&] { nextRun(), nextRun(), nextRun(); }, "120"},
      {"the SNR set to 6 dB", [&] { form->SetSnr(6); }, "40"},
      {"two runs at 6 dB", [&] { nextRun(), nextRun(); }, "120"},
      {"the same SNR set again", [&] { form->SetSnr(6); }, "120"},
      {"the noise off", [&] { form->ToggleNoise(); }, "40"},
      {"a run without noise", [&] { nextRun(); }, "80"},
      {"the noise on again", [&] { form->ToggleNoise(); }, "40"},
  };
  for (const TStep& step : steps) {
    step.act();
    EXPECT_EQ(Counts(), step.bits) << step.what;
  }
}

}  // namespace
