#pragma once
// e2pr4sim detect [FILE] [--unterminated]: the noisy samples of FILE (or of
// standard input) through the Viterbi detector, printed as
//   Raw Data: <the detected user bits, one a data sample>
//   Precoder: <the detected precoded bits>
// Terminated (the default): the last 4 samples are the tail that brings the
// path back to state 0, so at least 5 samples are needed. Exit status 0, or 1
// with one line on standard error for input it cannot use.

#include <cstdio>
#include <iosfwd>

#include "app/commands/CommandLine.h"

int RunDetect(const DetectRequest& request, std::FILE* standardInput, std::ostream& out, std::ostream& err);

// The command, its --unterminated and its FILE.
const TCommandSpec& DetectCommandSpec();
