#pragma once
// e2pr4sim code --code NAME|FILE.alist: the code's length n, dimension k, rate
// k / n, the rank of H, its variable- and check-degree distributions, the
// girth of its Tanner graph, the encoder it takes and where its information bits are.

#include <string>

#include "app/commands/cli/CommandSpec.h"
#include "channel/coding/ParityCheck.h"

// The text the command prints for the code.
std::string CodeText(const TLdpcCode& code);

const TCommandSpec& CodeCommandSpec();
