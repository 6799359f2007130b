#pragma once
// The figure of a BER sweep, for a paper or a lecture: bit-error rate against
// SNR on a log axis, the Viterbi detector's points with their 95 % interval
// bars, the threshold detector, and the minimum-distance approximation (which the
// simulated rate may cross: it is no bound), with labelled
// axes, a legend and a title. Drawn with cairo as PNG, SVG or PDF, by the
// extension of the file's final name.

#include <vector>

#include "app/commands/sweeps/BerOutputFile.h"
#include "app/commands/sweeps/BerTable.h"

// Throws FileWriteError when the picture cannot be drawn or written.
void WriteBerPlot(const std::vector<TSweepRow>& rows, BerOutputFile& file);

// cairo's text keeps fontconfig's font caches for the life of the process.
// Called when no more drawing follows (the end of a ber command), it lets them
// go, so that leak checkers see the program's own memory only.
void ReleaseFontCaches();
