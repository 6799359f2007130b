#pragma once
// The figure of a point's LLRs, two panels: the LLR's histograms for the bits
// sent as 0 and as 1 (bits on a log axis), and its calibration, the fraction
// of signs wrong in each bin of |LLR| with its 95 % interval against the
// ideal 1 / (1 + e^|LLR|) of an exact LLR.

#include <string>
#include <vector>

#include "app/commands/figures/Chart.h"
#include "app/commands/sweeps/BerOutputFile.h"
#include "channel/ber/LlrHistogram.h"

// The panels, their titles ending in `name` ("lorentz:2.5, e2pr4, bcjr, SNR_p 20 dB").
std::vector<TChartPanel> LlrPanels(const TLlrHistogram& histogram, double binWidth, const std::string& name);

// Throws FileWriteError.
void WriteLlrFigure(const TLlrHistogram& histogram, double binWidth, const std::string& name, BerOutputFile& file);
