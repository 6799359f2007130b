// The detection form inspected in this process: its counts line as runs come
// and the SNR or the noise changes, and what its SNR field shows of a typed
// number. The display connection goes to a private X server; the messages are
// handled only where a test types into the shown form.

#include <chrono>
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

// Handles the form's messages until `done` holds, or for at most the harness's timeout.
bool HandleMessagesUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + server->timeout();
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Application->ProcessMessages();
  }
  return true;
}

// A number typed into the SNR field (xdotool, Ctrl+A over the field, Return)
// that the field rounds or clamps: the field shows the value used and the
// note beside it says so, until the next value taken as typed or stepped to.
TEST_F(DetectionFormTest, ATypedSnrRoundedOrClampedIsSaidBesideTheField) {
  form->Show();
  Application->ProcessMessages();  // the window reaches the server
  guitest::ClientWindow window = server->waitForWindow("E2PR4 Signal Simulator: Detection");
  window.waitUntilViewable();
  window.focus();
  struct TTyped {
    const char* typed;
    const char* shown;
    const char* note;
  };
  for (const TTyped& c :
       {TTyped{"12.3", "12.5", "rounded to 12.5"}, TTyped{"40", "30.0", "30 dB at most"}, TTyped{"7", "7.0", ""},
        TTyped{"7.2", "7.0", "rounded to 7.0"}, TTyped{"-1", "0.0", "0 dB at least"}}) {
    SCOPED_TRACE(c.typed);
    window.key("ctrl+a");
    window.type(c.typed);
    window.key("Return");
    const auto shown = [&] {
      return AnsiString(form->SnrEdit->Text()) == c.shown && AnsiString(form->SnrNoteLabel->Caption) == c.note;
    };
    EXPECT_TRUE(HandleMessagesUntil(shown)) << "the field shows " << AnsiString(form->SnrEdit->Text()) << ", the note '"
                                            << AnsiString(form->SnrNoteLabel->Caption) << "'";
  }
  window.key("Up");
  EXPECT_TRUE(HandleMessagesUntil([] { return AnsiString(form->SnrEdit->Text()) == "0.5"; }));
  EXPECT_EQ(AnsiString(form->SnrNoteLabel->Caption), "") << "a value stepped to clears the note";
}

}  // namespace
