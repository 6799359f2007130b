#include "app/window/DetectionWindow.h"

#include "app/window/DetectionForm.h"
#include "app/window/Psimu3.h"
#include "platform/Application.h"

namespace {

TDetectionForm* DetectionForm = nullptr;

TDetectionForm& EnsureDetectionForm(TForm1& main) {
  if (DetectionForm) return *DetectionForm;
  Application->CreateForm(DetectionForm);
  if (main.Showing()) DetectionForm->PlaceBeside(main);
  TForm1* owner = &main;
  DetectionForm->OnRunWanted = [owner] { owner->MakeRun(); };
  DetectionForm->OnQuit = [owner] { owner->Close(); };
  main.AddRunListener([](long number, const TRunRecord& run) { DetectionForm->ShowRun(number, run); });
  if (main.LastRun()) DetectionForm->ShowRun(main.RunsSoFar(), *main.LastRun());
  return *DetectionForm;
}

}  // namespace

void ShowDetectionWindow(TForm1& main) { EnsureDetectionForm(main).Open(); }

void ShowDetectionWindow(TForm1& main, double snrDb, std::uint64_t seed) {
  TDetectionForm& form = EnsureDetectionForm(main);
  form.SetSeed(seed);
  form.SetSnr(snrDb);
  form.Open();
}
