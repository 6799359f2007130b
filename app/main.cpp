// Program entry: read the command line (help, version and the headless export
// need no display), then create the main form and run the message loop. Any
// failure at start-up is shown in the error box, and the program still returns 0.

#include <unistd.h>

#include <span>

#include "app/CommandLine.h"
#include "app/ExportCommand.h"
#include "app/ProgramIcon.h"
#include "app/Psimu3.h"
#include "app/StandardStreams.h"
#include "app/WindowKeys.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
  // Help, version and refused arguments are answered before any display is opened.
  const TCommandLine commandLine = ParseCommandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  if (commandLine.Action == TCommandLine::TAction::Export)
    return RunExport(commandLine.Export, StandardError(), ::isatty(STDERR_FILENO) == 1);
  if (commandLine.Action != TCommandLine::TAction::ShowWindow)
    return AnswerCommandLine(commandLine, StandardOutput(), StandardError());
  try {
    Application->Initialize();
    Application->IconImages = ProgramIconImages();
    Application->CreateForm(Form1);
    InstallWindowKeys(*Form1);
    Application->Run();
  } catch (const std::exception& E) {
    Application->ShowException(&E);
  }
  return 0;
}
