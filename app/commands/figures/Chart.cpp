/*
 * Draws panels of series one below the other on a cairo page. For each panel the data first fix a
 * Frame, which maps values to page positions, and then the legend is placed, which may narrow that
 * frame. Only after that are the axes, the series clipped to the plot area, and the legend drawn,
 * all from the same frame. Colour, line width and dash are state of the cairo context that carries
 * over from one drawing call to the next, so the order of the calls matters.
 */
#include "app/commands/figures/Chart.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/commands/figures/CairoFigure.h"

namespace {

// Margins in points around the plot area: the left one holds the tick numbers and the turned y
// label, the bottom one the tick numbers and the x label, the top one the title.
constexpr double kLeft = 84, kRight = 24, kTop = 44, kBottom = 58;

using Colour = TFigureColour;
// The first eight colour a series by its style; looks take all sixteen.
constexpr Colour kPalette[kLookColours] = {
    {0.00, 0.30, 0.70}, {0.80, 0.20, 0.10}, {0.10, 0.55, 0.20}, {0.55, 0.20, 0.65},
    {0.90, 0.55, 0.00}, {0.00, 0.60, 0.65}, {0.45, 0.30, 0.15}, {0.30, 0.30, 0.30},
    {0.90, 0.40, 0.70}, {0.55, 0.60, 0.10}, {0.10, 0.10, 0.45}, {0.55, 0.05, 0.15},
    {0.40, 0.75, 0.95}, {0.85, 0.70, 0.10}, {0.00, 0.35, 0.20}, {0.65, 0.55, 0.90}};
constexpr int kPaletteSize = 8;
// ClearLegend relies on this bound, so a larger shape in Marker needs a larger value here.
constexpr double kMarkerReach = 4.5;  // the farthest a marker's ink goes from its point

// Where a panel's values go on the page.
struct Frame {
  double left, top, right, bottom;  // the plot area
  double xLow, xHigh, yLow, yHigh;  // y in decades for a log axis
  bool logY;
  double X(double x) const { return left + (x - xLow) / (xHigh - xLow) * (right - left); }
  // Page y grows downwards, hence the subtraction from bottom. On a log axis a value below the
  // lowest decade is raised to it, so that 0 lands on the bottom edge instead of at minus
  // infinity.
  double Y(double y) const {
    const double v = logY ? std::log10(std::max(y, std::pow(10.0, yLow))) : y;
    return bottom - (v - yLow) / (yHigh - yLow) * (bottom - top);
  }
};

// The one test of whether a value has a place on the axis; the choice of range, the lines, the
// markers and the legend's placing all use it, so they agree on which points exist.
bool Shown(const TChartPanel& panel, double y) { return std::isfinite(y) && (!panel.logY || y > 0); }

Frame ChooseFrame(const TChartPanel& panel, double top, double width, double height) {
  double xLow = INFINITY, xHigh = -INFINITY, yLow = INFINITY, yHigh = -INFINITY;
  const auto take = [&](double y) {
    if (!Shown(panel, y)) return;
    const double v = panel.logY ? std::log10(y) : y;
    yLow = std::min(yLow, v), yHigh = std::max(yHigh, v);
  };
  for (const TChartSeries& series : panel.series) {
    for (std::size_t i = 0; i < series.x.size(); ++i) {
      // x counts even where y cannot be shown: a point with rate 0 on a log axis still widens the
      // x axis.
      xLow = std::min(xLow, series.x[i]), xHigh = std::max(xHigh, series.x[i]);
      take(series.y[i]);
      if (i < series.low.size()) take(series.low[i]), take(series.high[i]);
      // Stems start at 0, so 0 has to be in range; on a log axis take drops it.
      if (series.stems) take(0);
    }
  }
  // With no value to show the limits are still infinite; the panel then gets 0 ... 1, or the
  // decades -6 ... 0 on a log axis.
  if (!std::isfinite(xLow)) xLow = 0, xHigh = 1;
  if (!std::isfinite(yLow)) yLow = panel.logY ? -6 : 0, yHigh = panel.logY ? 0 : 1;
  // X divides by this span, so a single x is widened: one point at 12 gives 11.5 ... 12.5, and
  // 11.47 ... 12.53 with the margins.
  if (xHigh - xLow < 1e-9) xLow -= 0.5, xHigh += 0.5;
  const double xMargin = 0.03 * (xHigh - xLow);
  Frame frame{kLeft, top + kTop, width - kRight, top + height - kBottom, xLow - xMargin, xHigh + xMargin,
              0,     0,          panel.logY};
  if (panel.logY) {
    // The limits are whole decades, which DrawYAxis counts through as integers: rates from 3e-5 to
    // 0.02 give -5 ... -1. If all are exactly 0.01, floor and ceil are both -2, and the added
    // decade keeps the span from being 0.
    frame.yLow = std::floor(yLow), frame.yHigh = std::max(std::ceil(yHigh), frame.yLow + 1);
  } else {
    if (yHigh - yLow < 1e-12) yLow -= 0.5, yHigh += 0.5;
    const double yMargin = 0.06 * (yHigh - yLow);
    frame.yLow = yLow - yMargin, frame.yHigh = yHigh + yMargin;
  }
  return frame;
}

double TextWidth(cairo_t* cr, const std::string& text, double size) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

// 1, 2 or 5 times a power of ten, about an eighth of the span (a little less is taken).
double TickStep(double span) {
  // The span must be above 0. For 9 the rough step is 1.125 and 1 passes, being at least 0.956;
  // for 10 it is 1.25, 1 falls short of 1.0625 and the step is 2. For 70 even 5 is below 7.44, so
  // the step is 10.
  const double rough = span / 8;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0})
    if (factor * power >= 0.85 * rough) return factor * power;
  return 10 * power;
}

std::string TickText(double value, double step) {
  // Adding up steps can leave a tiny remainder where the tick should be 0, which %g would print as
  // something like 1e-17.
  if (std::fabs(value) < step * 1e-6) value = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void GridLine(cairo_t* cr, double x0, double y0, double x1, double y1, double grey) {
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_move_to(cr, x0, y0), cairo_line_to(cr, x1, y1), cairo_stroke(cr);
}

void DrawYAxis(cairo_t* cr, const Frame& f) {
  cairo_set_line_width(cr, 0.5);
  if (f.logY) {
    for (int decade = static_cast<int>(f.yLow); decade <= static_cast<int>(f.yHigh); ++decade) {
      // Fainter lines at 2 ... 9 times each power of ten; the top decade gets its own line only,
      // since the others would lie above the frame and the axes are not clipped.
      for (int step = 1; step <= (decade < f.yHigh ? 9 : 1); ++step) {
        const double y = f.Y(step * std::pow(10.0, decade));
        GridLine(cr, f.left, y, f.right, y, step == 1 ? 0.75 : 0.9);
      }
      cairo_set_source_rgb(cr, 0, 0, 0);
      const std::string power = std::to_string(decade);
      const double y = f.Y(std::pow(10.0, decade));
      // The exponent ends 6 points left of the frame, and the "10" is set left of it by the
      // exponent's measured width, so that -6 and -10 both fit.
      FigureText(cr, f.left - 6 - TextWidth(cr, power, 9) - 1, y, "10", 12, 1, 0.5);
      FigureText(cr, f.left - 6, y - 5, power, 9, 1, 0.5);
    }
    return;
  }
  const double step = TickStep(f.yHigh - f.yLow);
  for (double v = std::ceil(f.yLow / step) * step; v <= f.yHigh; v += step) {
    GridLine(cr, f.left, f.Y(v), f.right, f.Y(v), 0.88);
    cairo_set_source_rgb(cr, 0, 0, 0);
    FigureText(cr, f.left - 6, f.Y(v), TickText(v, step), 12, 1, 0.5);
  }
}

void DrawXAxis(cairo_t* cr, const Frame& f) {
  cairo_set_line_width(cr, 0.5);
  const double step = TickStep(f.xHigh - f.xLow);
  // Ticks start at the first multiple of the step inside the frame, not at its edge: for 11.47 ...
  // 12.53 the step is 0.2 and the first tick 11.6.
  for (double v = std::ceil(f.xLow / step) * step; v <= f.xHigh; v += step) {
    GridLine(cr, f.X(v), f.top, f.X(v), f.bottom, 0.9);
    cairo_set_source_rgb(cr, 0, 0, 0);
    FigureText(cr, f.X(v), f.bottom + 7, TickText(v, step), 12, 0.5, 0);
  }
}

void DrawAxes(cairo_t* cr, const TChartPanel& panel, const Frame& f) {
  DrawYAxis(cr, f);
  DrawXAxis(cr, f);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, f.left, f.top, f.right - f.left, f.bottom - f.top);
  cairo_stroke(cr);
  if (!f.logY && f.yLow < 0 && f.yHigh > 0) {
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, f.left, f.Y(0)), cairo_line_to(cr, f.right, f.Y(0)), cairo_stroke(cr);
  }
  FigureText(cr, (f.left + f.right) / 2, f.bottom + 38, panel.xLabel, 13, 0.5, 0.5);
  // The turn applies to the y label alone; without the restore the title below would be drawn in
  // turned coordinates.
  cairo_save(cr);
  cairo_translate(cr, 22, (f.top + f.bottom) / 2);
  cairo_rotate(cr, -M_PI / 2);
  FigureText(cr, 0, 0, panel.yLabel, 13, 0.5, 0.5);
  cairo_restore(cr);
  FigureText(cr, (f.left + f.right) / 2, f.top - 20, panel.title, 15, 0.5, 0.5);
}

int MarkerOf(const TChartSeries& series) {
  // By style, the marker shifts by one each time the eight colours start again: styles 0 and 8
  // share a colour but have markers 0 and 1.
  return series.look ? series.look->marker % kLookMarkers : (series.style / kPaletteSize + series.style) % 4;
}

// Fills with the context's current colour, so LineStyle has to be called for the series first.
void Marker(cairo_t* cr, double x, double y, int shape) {
  switch (shape) {
    case 0: cairo_arc(cr, x, y, 3.8, 0, 2 * M_PI); break;
    case 1: cairo_rectangle(cr, x - 3.3, y - 3.3, 6.6, 6.6); break;
    case 2:
      cairo_move_to(cr, x, y - 4.5), cairo_line_to(cr, x + 4.2, y + 3), cairo_line_to(cr, x - 4.2, y + 3);
      cairo_close_path(cr);
      break;
    default:
      cairo_move_to(cr, x, y - 4.5), cairo_line_to(cr, x + 4.5, y), cairo_line_to(cr, x, y + 4.5);
      cairo_line_to(cr, x - 4.5, y), cairo_close_path(cr);
  }
  cairo_fill(cr);
}

void LineStyle(cairo_t* cr, const TChartSeries& series) {
  if (!series.look) {
    SetFigureColour(cr, kPalette[series.style % kPaletteSize]);
    cairo_set_line_width(cr, 1.4);
    const double dashes[] = {6, 3};
    cairo_set_dash(cr, dashes, series.dashed ? 2 : 0, 0);
    return;
  }
  SetFigureColour(cr, kPalette[series.look->colour % kLookColours]);
  cairo_set_line_width(cr, 1.4);
  const double dashes[kLookDashes][2] = {{0, 0}, {6, 3}, {2, 2}};
  const int dash = series.look->dash % kLookDashes;
  // A solid line passes a count of 0, which turns dashing off; cairo treats a pattern of nothing
  // but zeros as an error.
  cairo_set_dash(cr, dashes[dash], dash == 0 ? 0 : 2, 0);
}

void DrawSeries(cairo_t* cr, const TChartPanel& panel, const Frame& f, const TChartSeries& series) {
  LineStyle(cr, series);
  if (series.line) {
    bool drawing = false;
    for (std::size_t i = 0; i < series.x.size(); ++i) {
      // A point that cannot be shown breaks the line, and the next one shown starts a new piece,
      // so no line bridges the gap.
      if (!Shown(panel, series.y[i])) {
        drawing = false;
        continue;
      }
      const double x = f.X(series.x[i]), y = f.Y(series.y[i]);
      drawing ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
      drawing = true;
    }
    cairo_stroke(cr);
  }
  // Stems, bars and marker outlines are never dashed, whatever the series' line is.
  cairo_set_dash(cr, nullptr, 0, 0);
  for (std::size_t i = 0; i < series.x.size(); ++i) {
    const double x = f.X(series.x[i]);
    if (series.stems && Shown(panel, series.y[i])) {
      cairo_move_to(cr, x, f.Y(0)), cairo_line_to(cr, x, f.Y(series.y[i])), cairo_stroke(cr);
    }
    // The bar depends on its upper end, not on the point: a rate of 0 with an upper limit of 1e-5
    // has no marker on a log axis, but its bar rises from the bottom edge to 1e-5.
    if (i < series.low.size() && Shown(panel, series.high[i])) {
      const double low = f.Y(Shown(panel, series.low[i]) ? series.low[i] : 0), high = f.Y(series.high[i]);
      cairo_set_line_width(cr, 1);
      cairo_move_to(cr, x, low), cairo_line_to(cr, x, high);
      cairo_move_to(cr, x - 3.5, low), cairo_line_to(cr, x + 3.5, low);
      cairo_move_to(cr, x - 3.5, high), cairo_line_to(cr, x + 3.5, high);
      cairo_stroke(cr);
    }
    if (series.markers && Shown(panel, series.y[i])) Marker(cr, x, f.Y(series.y[i]), MarkerOf(series));
  }
}

// The legend's box on the page.
struct LegendBox {
  double x, y, width, height;
};

LegendBox LegendSize(cairo_t* cr, const TChartPanel& panel) {
  double textWidth = 0;
  for (const TChartSeries& series : panel.series) textWidth = std::max(textWidth, TextWidth(cr, series.label, 11));
  // The text starts 52 points in and keeps 10 free on its right; three series make a box 59 high.
  // The position stays 0 until a corner is chosen.
  return {0, 0, textWidth + 62, 8 + 17 * static_cast<double>(panel.series.size())};
}

LegendBox InCorner(LegendBox box, const Frame& f, TLegendCorner corner) {
  const bool left = corner == TLegendCorner::TopLeft || corner == TLegendCorner::BottomLeft;
  const bool top = corner == TLegendCorner::TopLeft || corner == TLegendCorner::TopRight;
  box.x = left ? f.left + 10 : f.right - 10 - box.width;
  box.y = top ? f.top + 10 : f.bottom - 10 - box.height;
  return box;
}

bool CoversAMarker(const LegendBox& box, const TChartPanel& panel, const Frame& f) {
  for (const TChartSeries& series : panel.series) {
    if (!series.markers) continue;
    for (std::size_t i = 0; i < series.x.size(); ++i) {
      if (!Shown(panel, series.y[i])) continue;
      const double x = f.X(series.x[i]), y = f.Y(series.y[i]);
      // The box is tested as if grown by the marker's reach on every side. Lines and interval bars
      // do not count, so they may still run beneath the legend.
      if (x + kMarkerReach >= box.x && x - kMarkerReach <= box.x + box.width && y + kMarkerReach >= box.y &&
          y - kMarkerReach <= box.y + box.height)
        return true;
    }
  }
  return false;
}

// Where a Clear legend stands: the first corner that covers no marker, else
// right of the plot, which then gives it room.
LegendBox ClearLegend(LegendBox box, const TChartPanel& panel, Frame& f) {
  for (const TLegendCorner corner :
       {TLegendCorner::BottomLeft, TLegendCorner::TopRight, TLegendCorner::TopLeft, TLegendCorner::BottomRight}) {
    const LegendBox placed = InCorner(box, f, corner);
    if (!CoversAMarker(placed, panel, f)) return placed;
  }
  // Narrowing the frame squeezes the curves, so this must come before anything is drawn with it. A
  // box 200 wide on a page of 760 moves the right edge from 736 to 524 and stands at 532 ... 732.
  f.right -= box.width + 12;
  box.x = f.right + 8;
  box.y = f.top;
  return box;
}

void DrawLegend(cairo_t* cr, const TChartPanel& panel, const LegendBox& box) {
  if (panel.series.empty()) return;
  const double x = box.x, y = box.y, width = box.width, height = box.height;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, x, y, width, height);
  // Keeps the rectangle as the current path, so that the stroke below outlines it.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  for (std::size_t i = 0; i < panel.series.size(); ++i) {
    const TChartSeries& series = panel.series[i];
    const double rowY = y + 12.5 + 17 * static_cast<double>(i);
    LineStyle(cr, series);
    if (series.line) cairo_move_to(cr, x + 8, rowY), cairo_line_to(cr, x + 42, rowY), cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    if (series.stems) cairo_move_to(cr, x + 25, rowY + 6), cairo_line_to(cr, x + 25, rowY), cairo_stroke(cr);
    if (series.markers) Marker(cr, x + 25, rowY, MarkerOf(series));
    cairo_set_source_rgb(cr, 0, 0, 0);
    FigureText(cr, x + 52, rowY, series.label, 11, 0, 0.5);
  }
}

void DrawPanel(cairo_t* cr, const TChartPanel& panel, double top, double width, double height) {
  Frame frame = ChooseFrame(panel, top, width, height);
  const LegendBox legend = panel.legend == TLegendCorner::Clear ? ClearLegend(LegendSize(cr, panel), panel, frame)
                                                                : InCorner(LegendSize(cr, panel), frame, panel.legend);
  DrawAxes(cr, panel, frame);
  // The clip keeps the series inside the plot area and must be lifted before the legend, which may
  // stand outside it.
  cairo_save(cr);
  cairo_rectangle(cr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  cairo_clip(cr);
  for (const TChartSeries& series : panel.series) DrawSeries(cr, panel, frame, series);
  cairo_restore(cr);
  DrawLegend(cr, panel, legend);
}

}  // namespace

void WriteChart(const std::vector<TChartPanel>& panels, double width, double panelHeight, BerOutputFile& file) {
  WriteCairoFigure(file, width, panelHeight * static_cast<double>(panels.size()), [&](cairo_t* cr) {
    // A new RGB image surface starts out black, so without this paint a PNG would have black text
    // on black.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (std::size_t i = 0; i < panels.size(); ++i)
      DrawPanel(cr, panels[i], panelHeight * static_cast<double>(i), width, panelHeight);
  });
}
