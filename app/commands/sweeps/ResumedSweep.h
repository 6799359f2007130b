#pragma once
// ber --resume FILE alone: the sweep is the one the table's first two lines
// name (its shard, channel, targets, SNRs, budget, frame and seed), so that
// the hint a stopped sweep prints finishes it as printed. Options that name
// the sweep may be given beside --resume; each is set over the table's sweep,
// and one that contradicts it is refused. The others (--threads, --out,
// --plot, --meta) are the command line's.

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/SweepRowCheck.h"

// The sweep to resume. Throws std::runtime_error with the one line that says
// why ("--resume 'FILE': another sweep made it (its sweep line says 'seed=2',
// the options given 'seed=1')").
TTableSweep SweepToResume(const BerRequest& asked);
