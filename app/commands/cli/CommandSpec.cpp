/*
 * Turns a line into a refused one; a later refusal replaces the earlier message, and an action set
 * afterwards would undo it.
 */
#include "app/commands/cli/CommandSpec.h"

#include "app/commands/cli/CommandLine.h"

void RefuseCommandLine(TCommandLine& commandLine, const std::string& what) {
  commandLine.Action = TCommandLine::TAction::Refuse;
  commandLine.Error = std::string(kProgramName) + ": " + what + "; try '" + std::string(kProgramName) + " --help'";
}

void RefuseIfWrong(TCommandLine& commandLine, const std::string& error) {
  if (!error.empty()) RefuseCommandLine(commandLine, error);
}
