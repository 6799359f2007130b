/*
 * Makes the detection window on first request, ties it to the main form and opens it. A file-level
 * pointer holds the one window, and both entry points reach it through EnsureDetectionForm, which
 * sets scale, place, callbacks and run listener only while making it. Later runs then arrive
 * through that listener.
 */
#include "app/window/DetectionWindow.h"

#include <cstdio>

#include "app/window/DetectionForm.h"
#include "app/window/Psimu3.h"
#include "platform/Application.h"
#include "platform/DisplayScale.h"

namespace {

TDetectionForm* DetectionForm = nullptr;

// The detection window takes the main window's scale. Too tall for the screen
// at it, the window shows a shorter picture; only where even that does not fit
// does it take a smaller scale, and says so.
void TakeMainScale(TDetectionForm& form, const TForm1& main) {
  const TScaleFit fit = FitWithShorterHeight(main.Scale(), form.GetClientWidth(), form.GetClientHeight(),
                                             form.ShortestClientHeight(), main.RoomWidth(), main.RoomHeight());
  if (fit.scale != main.Scale())
    std::fprintf(stderr,
                 "e2pr4sim: the detection window does not fit the screen at scale %d; it is shown at scale %d\n",
                 main.Scale(), fit.scale);
  form.TakeScale(fit.scale);
  form.FitHeight(fit.height);
}

TDetectionForm& EnsureDetectionForm(TForm1& main) {
  if (DetectionForm) return *DetectionForm;
  Application->CreateForm(DetectionForm);
  TakeMainScale(*DetectionForm, main);
  if (main.Showing()) DetectionForm->PlaceBeside(main);
  TForm1* owner = &main;
  DetectionForm->OnRunWanted = [owner] { owner->MakeRun(); };
  DetectionForm->OnQuit = [owner] { owner->Close(); };
  // Added once: the early return above keeps a second opening from adding another listener, which
  // would show each run twice.
  main.AddRunListener([](long number, const TRunRecord& run) { DetectionForm->ShowRun(number, run); });
  // The listener hears only runs made after it was added, so an earlier one is handed over here.
  if (main.LastRun()) DetectionForm->ShowRun(main.RunsSoFar(), *main.LastRun());
  return *DetectionForm;
}

}  // namespace

void ShowDetectionWindow(TForm1& main) { EnsureDetectionForm(main).Open(); }

void ShowDetectionWindow(TForm1& main, double snrDb, std::uint64_t seed,
                         const std::optional<TRecordingRunSettings>& channel,
                         const std::optional<TPartialResponseTarget>& idealTarget) {
  TDetectionForm& form = EnsureDetectionForm(main);
  form.SetSeed(seed);
  form.SetSnr(snrDb);
  // A recording channel wins when both are given; with neither, the form's channel is left alone.
  if (channel) form.Channel().Apply(*channel);
  else if (idealTarget) form.Channel().ApplyIdealTarget(*idealTarget);
  form.Open();
}
