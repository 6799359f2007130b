#pragma once
// e2pr4sim detect [FILE] [--unterminated] [--target T] [--channel SHAPE:DS --snr DB
// [--taps N] [--jitter SJ]]: the noisy samples of FILE (or of standard input)
// through the Viterbi detector (what the samples are with the options:
// app/commands/detect/DetectInput.h), printed as
//   Raw Data: <the detected user bits, one a data sample>
//   Precoder: <the detected precoded bits>
// Terminated (the default): the last m detector inputs (4 on E2PR4) are the
// tail that brings the path back to state 0, so at least m + 1 are needed. Exit status 0, or 1
// with one line on standard error for input it cannot use.

#include <cstdio>
#include <iosfwd>

#include "app/commands/cli/CommandLine.h"

int RunDetect(const DetectRequest& request, std::FILE* standardInput, std::ostream& out, std::ostream& err);

// The command, its options and its FILE.
const TCommandSpec& DetectCommandSpec();
