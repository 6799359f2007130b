#pragma once
// e2pr4sim detect [FILE] [--unterminated] [--target T] [--channel SHAPE:DS --snr DB
// [--taps N] [--jitter SJ]] [--detector D] [--soft]: the noisy samples of FILE
// (or of standard input) through the Viterbi detector, or the one named (what
// the samples are with the options, and the noise a detector is told of:
// app/commands/detect/DetectInput.h), printed as
//   Raw Data: <the detected user bits, one a data sample>
//   Precoder: <the detected precoded bits>
// and with --soft (a soft-output detector, bcjr unless named)
//   Soft: <each data bit's LLR ln P(c=1)/P(c=0), shortest decimals, one space between two>
// Terminated (the default): the last m detector inputs (4 on E2PR4) are the
// tail that brings the path back to state 0, so at least m + 1 are needed. Exit status 0, or 1
// with one line on standard error for input it cannot use.

#include <cstdio>
#include <iosfwd>

#include "app/commands/cli/CommandLine.h"

int RunDetect(const DetectRequest& request, std::FILE* standardInput, std::ostream& out, std::ostream& err);

// The command, its options and its FILE.
const TCommandSpec& DetectCommandSpec();
