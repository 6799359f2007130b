#pragma once
// The exporter on the command line: e2pr4sim --export DIR [--runs N] [--no-png].
// It opens no display. Exit status 0 on success, 2 for a command line it
// refuses, 1 when the files cannot be written; each error is one line on
// standard error.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/commands/cli/CommandSpec.h"
#include "app/export/Exporter.h"

// --export DIR, --runs N and --no-png: options of the program, not of a command.
std::span<const TOptionSpec> ExportOptions();

// A run count: decimal digits only, 1 ... kMaxExportRuns.
std::optional<long> ParseRunCount(std::string_view text);

// "--runs needs a number from 1 to 1000000, not \"x\"".
std::string RunCountError(std::string_view text);

// Exports and reports: a progress line on `err` once the export takes longer
// than a second, when `err` is a terminal; then the exit status. Ctrl+C,
// SIGTERM and SIGHUP end it with 128 + the signal's number, its files removed.
int RunExport(const ExportRequest& request, std::ostream& err, bool errIsTerminal);
