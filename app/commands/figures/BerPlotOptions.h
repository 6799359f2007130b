#pragma once
// e2pr4sim ber-plot's options and its FILE.csv... arguments, read into the
// command line's TBerPlotRequest.

#include "app/commands/cli/CommandSpec.h"

const TCommandSpec& BerPlotCommandSpec();
