#pragma once
// Line charts for the recording-channel figures: one or more panels stacked on
// a page, each with labelled axes carrying their values (linear, or decades
// for a rate), a title, a legend, and series drawn as lines with markers,
// 95 % interval bars or stems. Drawn with cairo as PNG (two pixels a point),
// SVG or PDF, by the extension of the file's final name.

#include <optional>
#include <string>
#include <vector>

#include "app/commands/sweeps/BerOutputFile.h"

// A series' look where many share a panel: a colour of the palette, a marker
// and a dash pattern, each by number (ber-plot keeps every curve apart).
struct TSeriesLook {
  int colour = 0, marker = 0, dash = 0;
};
inline constexpr int kLookColours = 16, kLookMarkers = 4, kLookDashes = 3;

struct TChartSeries {
  std::string label;
  std::vector<double> x, y;
  std::vector<double> low, high;  // interval bars, one a point, or none
  bool line = true;
  bool dashed = false;
  bool stems = false;  // a vertical line from 0 to every point
  bool markers = true;
  int style = 0;                                   // colour and marker, from a fixed palette
  std::optional<TSeriesLook> look = std::nullopt;  // set: its own look instead of style's (and dashed's)
};

// Clear: the first corner where the legend covers no marker, else beside the plot, right of it.
enum class TLegendCorner { TopLeft, TopRight, BottomLeft, BottomRight, Clear };

struct TChartPanel {
  std::string title, xLabel, yLabel;
  bool logY = false;  // decades; values <= 0 are left out
  TLegendCorner legend = TLegendCorner::TopRight;
  std::vector<TChartSeries> series;
};

// Throws FileWriteError when the picture cannot be drawn or written.
void WriteChart(const std::vector<TChartPanel>& panels, double width, double panelHeight, BerOutputFile& file);
