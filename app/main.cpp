// Program entry: read the command line (help, version, the headless export and
// the detection commands need no display), then create the main form and run the message loop. Any
// failure at start-up is shown in the error box, and the program still returns 0.

#include <unistd.h>

#include <span>

#include "app/ProgramIcon.h"
#include "app/commands/cli/CommandLine.h"
#include "app/commands/cli/ExportCommand.h"
#include "app/commands/cli/StandardStreams.h"
#include "app/window/DetectionWindow.h"
#include "app/window/Psimu3.h"
#include "app/window/WindowKeys.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
  // Help, version and refused arguments are answered before any display is opened.
  const TCommandLine commandLine = ParseCommandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  const bool errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  switch (commandLine.Action) {
    case TCommandLine::TAction::ShowWindow: break;
    case TCommandLine::TAction::Export: return RunExport(commandLine.Export, StandardError(), errIsTerminal);
    case TCommandLine::TAction::ShowHelp:
    case TCommandLine::TAction::ShowVersion:
    case TCommandLine::TAction::Refuse: return AnswerCommandLine(commandLine, StandardOutput(), StandardError());
    default: return RunCommand(commandLine, {stdin, StandardOutput(), StandardError(), errIsTerminal});
  }
  try {
    Application->Initialize();
    Application->IconImages = ProgramIconImages();
    Application->CreateForm(Form1);
    InstallWindowKeys(*Form1);
    if (const DetectionView& view = commandLine.Detection; view.snrDb) {
      // The main window first, so that the detection window can stand beside it.
      Form1->Show();
      ShowDetectionWindow(*Form1, *view.snrDb, view.seed, view.channel, view.idealTarget);
    }
    Application->Run();
  } catch (const std::exception& E) {
    Application->ShowException(&E);
  }
  return 0;
}
