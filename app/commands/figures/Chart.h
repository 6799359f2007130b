#pragma once
// Line charts for the recording-channel figures: one or more panels stacked on
// a page, each with labelled axes carrying their values (linear, or decades
// for a rate), a title, a legend, and series drawn as lines with markers,
// 95 % interval bars or stems. Drawn with cairo as PNG (two pixels a point),
// SVG or PDF, by the extension of the file's final name.

#include <string>
#include <vector>

#include "app/commands/sweeps/BerOutputFile.h"

struct TChartSeries {
  std::string label;
  std::vector<double> x, y;
  std::vector<double> low, high;  // interval bars, one a point, or none
  bool line = true;
  bool dashed = false;
  bool stems = false;  // a vertical line from 0 to every point
  bool markers = true;
  int style = 0;  // colour and marker, from a fixed palette
};

enum class TLegendCorner { TopLeft, TopRight, BottomLeft, BottomRight };

struct TChartPanel {
  std::string title, xLabel, yLabel;
  bool logY = false;  // decades; values <= 0 are left out
  TLegendCorner legend = TLegendCorner::TopRight;
  std::vector<TChartSeries> series;
};

// Throws FileWriteError when the picture cannot be drawn or written.
void WriteChart(const std::vector<TChartPanel>& panels, double width, double panelHeight, BerOutputFile& file);
