#pragma once
// e2pr4sim targets: every target the options offer, one row each, with its
// coefficients g, memory m, states 2^m, levels (the distinct noiseless
// detector inputs 1/2 sum_i g_i x_(k-i), x = 2c - 1), least squared distance
// d2 and its least-distance error events. An event is written as its error
// e_k = c'_k - c_k on the written bits, from the first wrong bit to the last:
// "+" a written 0 read as 1, "-" a written 1 read as 0, "0" a bit read right;
// each is listed once, its negation being the other sign's. A generalised
// target gpr:L has its coefficients, levels and distance from each design.

#include <string>

#include "app/commands/cli/CommandSpec.h"

// The table the command prints.
std::string TargetsText();

// The command; it takes no arguments and no options of its own.
const TCommandSpec& TargetsCommandSpec();
