#pragma once
// e2pr4sim equalizer's options, each read by one of the readers of
// app/commands/equalizer/EqualizerCommand.h into the command line's TEqualizerRequest.

#include "app/commands/cli/CommandSpec.h"

const TCommandSpec& EqualizerCommandSpec();
