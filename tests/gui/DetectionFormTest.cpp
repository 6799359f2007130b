// The detection form inspected in this process: its counts line as runs come
// and the SNR or the noise changes, and what its SNR field shows of a typed
// number. The display connection goes to a private X server; the messages are
// handled only where a test types into the shown form.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/DetectionForm.h"
#include "app/window/SnrRowLayout.h"
#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/Run.h"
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
  // S 50 times (past the end of a run's 44 steps), Shift+S once among them.
  const auto stepViterbi = [] {
    for (int key = 0; key < 50; ++key) EXPECT_TRUE(form->OnShortCut(ShortCut('S', key == 20 ? scShift : 0)));
  };
  struct TStep {
    const char* what;
    std::function<void()> act;
    const char* bits;
  };
  const TStep steps[] = {
      {"three runs at 12 dB", [&] { nextRun(), nextRun(), nextRun(); }, "120"},
      {"the Viterbi stepped through the shown run, back and past its end", [&] { stepViterbi(); }, "120"},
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

// The form shown on the server, its window viewable and given the X input focus.
guitest::ClientWindow ShownAndFocused() {
  form->Show();
  Application->ProcessMessages();  // the window reaches the server
  guitest::ClientWindow window = server->waitForWindow("E2PR4 Signal Simulator: Detection");
  window.waitUntilViewable();
  window.focus();
  return window;
}

// A number typed into the SNR field (xdotool, Ctrl+A over the field, Return)
// that the field rounds or clamps: the field shows the value used and the
// note beside it says so, until the next value taken as typed or stepped to.
TEST_F(DetectionFormTest, ATypedSnrRoundedOrClampedIsSaidBesideTheField) {
  const guitest::ClientWindow window = ShownAndFocused();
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

// Each number field takes the focus with its text selected, as the window
// opens, by a click or by Tab, so that a number typed then replaces the one
// shown instead of following it (25 typed at 18.0 made "18.025", rounded to 18.0).
TEST_F(DetectionFormTest, ANumberTypedIntoAFieldJustFocusedReplacesTheOneShown) {
  struct TField {
    const char* name;
    TSpinEdit* edit;
    double shownBefore;
    const char* typed;
    const char* shownAfter;
  };
  const TField snr{"SNR", form->SnrEdit, 18, "25", "25.0"}, density{"Ds", form->DensityEdit, 2.5, "3", "3.0"},
      taps{"Taps", form->TapsEdit, 15, "9", "9"}, jitter{"Jitter", form->JitterEdit, 0.05, "0.12", "0.12"};
  const auto typeInto = [](const guitest::ClientWindow& window, const TField& field) {
    window.type(field.typed);
    window.key("Return");
    EXPECT_TRUE(HandleMessagesUntil([&] { return AnsiString(field.edit->Text()) == field.shownAfter; }))
        << field.name << " shows " << AnsiString(field.edit->Text());
  };
  // A click right of the text, clear of the arrows: without the selection the cursor lands after the text.
  const auto clickInto = [](const guitest::ClientWindow& window, const TField& field) {
    window.click(field.edit->Left + field.edit->Width - 20, field.edit->Top + field.edit->Height / 2);
  };

  // Ds, Taps and Jitter take input on a recording channel only.
  TRecordingRunSettings recording;
  recording.channel = ParseRecordingChannel("lorentz:2.5");
  recording.target = NamedTarget("epr4");
  form->Channel().Apply(recording);
  snr.edit->Value = snr.shownBefore;
  const guitest::ClientWindow window = ShownAndFocused();
  {
    SCOPED_TRACE("SNR, focused as the window opens");
    typeInto(window, snr);
  }
  // Clicked in an order where the field clicked never has the focus already.
  for (const TField& field : {density, taps, jitter, snr}) {
    SCOPED_TRACE(std::string(field.name) + ", clicked");
    field.edit->Value = field.shownBefore;
    clickInto(window, field);
    typeInto(window, field);
  }
  // Reached from the field before it in the tab order, or for the first one from the one after it.
  struct TTabbed {
    const TField& field;
    const TField& from;
    const char* key;
  };
  for (const TTabbed& c : {TTabbed{density, snr, "Tab"}, TTabbed{taps, density, "Tab"}, TTabbed{jitter, taps, "Tab"},
                           TTabbed{snr, density, "shift+Tab"}}) {
    SCOPED_TRACE(std::string(c.field.name) + ", reached with " + c.key);
    c.field.edit->Value = c.field.shownBefore;
    clickInto(window, c.from);
    window.key(c.key);
    typeInto(window, c.field);
  }
  form->Channel().ApplyIdealTarget(NamedTarget("e2pr4"));  // the ideal channel again, as the other tests begin
}

// On a recording channel the SNR row keeps its texts apart: "SNR_p (dB):" ends
// a gap before its field, a typed SNR's note stands beside the field with the
// noise's label after it (not after "Noise: on (N)", as if said of the noise);
// back on the ideal channel every label stands where the layout puts it.
TEST_F(DetectionFormTest, ARecordingChannelsSnrRowKeepsItsTextsApart) {
  const guitest::ClientWindow window = ShownAndFocused();
  const auto lefts = [] {
    return std::vector<int>{form->SnrLabel->Left, form->SnrNoteLabel->Left, form->NoiseLabel->Left};
  };
  const std::vector<int> layout = lefts();
  window.key("h");
  ASSERT_TRUE(HandleMessagesUntil([] { return form->Channel().Settings().has_value(); }));
  window.key("ctrl+a");
  window.type("13.3");
  window.key("Return");
  ASSERT_TRUE(HandleMessagesUntil([] { return AnsiString(form->SnrNoteLabel->Caption) == "rounded to 13.5"; }));

  const int fieldLeft = form->SnrEdit->Left, fieldRight = fieldLeft + form->SnrEdit->Width;
  EXPECT_EQ(AnsiString(form->SnrLabel->Caption), "SNR_p (dB):");
  EXPECT_LE(form->SnrLabel->Left + form->SnrLabel->Width + kSnrRowGap, fieldLeft);
  EXPECT_GE(form->SnrNoteLabel->Left, fieldRight + kSnrRowGap);
  EXPECT_GE(form->NoiseLabel->Left, form->SnrNoteLabel->Left + form->SnrNoteLabel->Width + kSnrRowGap);
  EXPECT_LE(form->NoiseLabel->Left + form->NoiseLabel->Width, form->ClientWidth);

  window.key("h");
  window.key("h");
  ASSERT_TRUE(HandleMessagesUntil([] { return !form->Channel().Settings(); }));
  EXPECT_EQ(AnsiString(form->SnrLabel->Caption), "SNR (dB):");
  EXPECT_EQ(lefts(), layout);
}

}  // namespace
