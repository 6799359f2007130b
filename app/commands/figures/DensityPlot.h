#pragma once
// The figures of the recording channel's tables: BER against SNR with a curve
// for each (density, target), and the SNR a BER needs against density with a
// curve for each target, where one sees which target wins at which density.
// ber-plot draws curves of several tables on one of these figures.

#include <cstddef>
#include <string>
#include <vector>

#include "app/commands/figures/Chart.h"
#include "app/commands/sweeps/BerOutputFile.h"
#include "app/commands/sweeps/DensityBerTable.h"

struct TPlotCurve {
  std::string label;
  std::vector<double> x, y, low, high;
};

std::vector<TPlotCurve> BerCurves(const std::vector<TSweepRow>& rows);
std::vector<TPlotCurve> RequiredSnrCurves(const std::vector<TDensityFindRow>& rows);

// The axis of densities names its definition: PW50/T for the Lorentzian, T50/T for tanh and erf.
std::string DensityAxisLabel(TTransitionShape shape);

// How the curves are told apart: a colour and marker each in order, the legend
// in a fixed corner (a sweep's own figure); or, for curves of many tables, a
// look each that no other curve shares (CurveLook), the legend where it covers no point.
enum class TCurvesApart { ByOrder, EveryLook };

// Curve i's look among many: its own colour for 16 curves; past them the
// marker and dash move on as well, so that no two of 192 curves look alike.
TSeriesLook CurveLook(std::size_t index);

// Throws FileWriteError.
void WriteBerCurvesPlot(const std::vector<TPlotCurve>& curves, const std::string& title, const std::string& xLabel,
                        const std::string& yLabel, BerOutputFile& file, TCurvesApart apart = TCurvesApart::ByOrder);
void WriteRequiredSnrPlot(const std::vector<TPlotCurve>& curves, const std::string& title, const std::string& xLabel,
                          const std::string& yLabel, BerOutputFile& file, TCurvesApart apart = TCurvesApart::ByOrder);
