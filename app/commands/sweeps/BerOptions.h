#pragma once
// e2pr4sim ber's options, each read by one of the readers of
// app/commands/sweeps/BerRequest.h into the command line's BerRequest. A new option
// is a new row of the table in BerOptions.cpp and, when it needs one, a new
// reader beside the others.

#include "app/commands/cli/CommandSpec.h"

const TCommandSpec& BerCommandSpec();
