// Program entry: create the main form and run the message loop. Any failure
// at start-up is shown in the error box, and the program still returns 0.

#include "app/ProgramIcon.h"
#include "app/Psimu3.h"
#include "app/WindowKeys.h"

int main() {
  try {
    Application->Initialize();
    Application->Icon = ProgramIcon;
    Application->CreateForm(Form1);
    InstallWindowKeys(*Form1);
    Application->Run();
  } catch (const std::exception& E) {
    Application->ShowException(&E);
  }
  return 0;
}
