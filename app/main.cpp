// Program entry: read the command line, then create the main form and run the
// message loop. Any failure at start-up is shown in the error box, and the
// program still returns 0.

#include <iostream>
#include <span>

#include "app/CommandLine.h"
#include "app/ProgramIcon.h"
#include "app/Psimu3.h"

int main(int argc, char** argv) {
  // Help, version and refused arguments are answered before any display is opened.
  const TCommandLine commandLine = ParseCommandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  if (commandLine.Action != TCommandLine::TAction::ShowWindow)
    return AnswerCommandLine(commandLine, std::cout, std::cerr);
  try {
    Application->Initialize();
    Application->IconImages = ProgramIconImages();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const std::exception& E) {
    Application->ShowException(&E);
  }
  return 0;
}
