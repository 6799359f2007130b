#pragma once
// e2pr4sim ber over a recording channel (--channel lorentz:DS ...): the sweep's
// table (app/commands/DensityBerTable.h), or with --find the SNR each density
// and target needs for a BER, on standard output or in --out, and with --plot
// its figure. The files, --meta, --resume and the signals that cut the sweep
// short are the ideal channel's (app/commands/BerCommand.h); with --find a
// row is a density and target's search. Exit status 0, 128 + a signal's number,
// or 1 with one line on standard error (an ill-conditioned equaliser design
// names the point and the condition).

#include <iosfwd>

#include "app/commands/BerRequest.h"
#include "app/commands/DensityBerRequest.h"

int RunDensityBer(const BerRequest& ber, const TDensityBerRequest& density, std::ostream& out, std::ostream& err,
                  bool errIsTerminal);
