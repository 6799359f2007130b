#pragma once
// e2pr4sim llr's options, each read by one of the readers of
// app/commands/figures/LlrCommand.h into the command line's TLlrRequest.

#include "app/commands/cli/CommandSpec.h"

const TCommandSpec& LlrCommandSpec();
