#pragma once
// e2pr4sim ber: a bit-error-rate sweep over SNR points, on the ideal channel
// or a recording one (--channel lorentz:DS ..., a point a density, target and
// SNR_p), or with --find the SNR each density and target needs for a BER. Its
// table as CSV on standard output or in --out, and with --plot its figure;
// each finished row reaches the files at once (app/commands/sweeps/BerSweepFiles.h).
// SIGINT, SIGTERM or SIGHUP stop the point in progress: the finished rows
// stay, the table marked "# cut short after N of M points", one line says so
// on standard error, and the exit status is 128 + the signal's number. A
// --find sweep some of whose searches found no SNR finishes, then says how
// many in one line, with exit status 1. Else exit status 0, or 1 with one line
// on standard error (an ill-conditioned equaliser design names the point and
// the condition).

#include <iosfwd>

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/DensityBerRequest.h"

int RunBer(const BerRequest& ber, const TDensityBerRequest& density, std::ostream& out, std::ostream& err,
           bool errIsTerminal);
