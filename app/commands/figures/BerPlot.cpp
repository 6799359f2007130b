/*
 * Draws a BER sweep as one cairo figure. WriteBerPlot hands DrawFigure to the figure writer as a
 * callback; DrawFigure chooses the axes from the rows, draws the grid, then the curves clipped to
 * the frame, and the legend last. The drawing functions share an Axes value, which maps SNR and
 * rate to page points, and the cairo context, whose colour, line width, dash and font carry over
 * from one call to the next.
 */
#include "app/commands/figures/BerPlot.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/commands/figures/CairoFigure.h"
#include "channel/ber/BerStatistics.h"
#include "channel/noise/Noise.h"

namespace {

// The figure's size in points (1/72 inch); a PNG has two pixels a point.
constexpr double kWidth = 720, kHeight = 500;
// Margins around the plot frame, which is thereby 720 - 90 - 24 = 606 points wide and 500 - 52 -
// 70 = 378 high.
constexpr double kLeft = 90, kRight = 24, kTop = 52, kBottom = 70;
// Floor of the rate axis: a smaller rate in the rows does not stretch the axis below this decade.
constexpr double kLowestBer = 1e-12;

using Colour = TFigureColour;
constexpr Colour kViterbi{0.0, 0.30, 0.70}, kThreshold{0.80, 0.20, 0.10}, kBound{0.15, 0.15, 0.15};

// Where a value goes on the page.
struct Axes {
  double snrLow, snrHigh;  // dB
  int decadeLow, decadeHigh;
  double X(double snr) const { return kLeft + (snr - snrLow) / (snrHigh - snrLow) * (kWidth - kLeft - kRight); }
  // Cairo's y grows downwards, so the highest decade lies at kTop. With decades -6 to 0, a rate of
  // 1e-3 is 3/6 of 378 points down, at y = 241. The clamp keeps log10 away from zero and puts a
  // rate of 0 on the bottom axis; there is no clamp at the top.
  double Y(double ber) const {
    const double decade = std::log10(std::max(ber, std::pow(10.0, decadeLow)));
    return kTop + (decadeHigh - decade) / (decadeHigh - decadeLow) * (kHeight - kTop - kBottom);
  }
};

// Fits the axes to the rows: the SNR range with a small margin, the rate range widened to whole
// decades. Rates from 3e-6 to 0.02 give decades -6 to -1.
Axes ChooseAxes(const std::vector<TSweepRow>& rows) {
  // The ranges start inverted, so that the first value met replaces both ends.
  double snrLow = 1e9, snrHigh = -1e9, lowest = 1, highest = kLowestBer;
  for (const TSweepRow& row : rows) {
    const BerColumns c = DeriveBerColumns(row);
    const double snr = row.snrMilliDb / 1000.0;
    snrLow = std::min(snrLow, snr), snrHigh = std::max(snrHigh, snr);
    // Zeros are skipped because they have no logarithm: a row without errors would otherwise pull
    // the axis down to its floor.
    for (const double value : {c.ber, c.berLow, c.thresholdBer, c.bound})
      if (value > 0) lowest = std::min(lowest, value), highest = std::max(highest, value);
    // The upper interval edge counts towards the top alone, so that the bars fit under it.
    highest = std::max(highest, c.berHigh);
  }
  // A sweep of one SNR has no width and X would divide by zero. A single point at 10 dB gives 9.5
  // to 10.5, and with the margin 9.47 to 10.53.
  if (snrHigh - snrLow < 1) snrLow -= 0.5, snrHigh += 0.5;
  const double margin = 0.03 * (snrHigh - snrLow);
  Axes axes{snrLow - margin, snrHigh + margin, static_cast<int>(std::floor(std::log10(std::max(lowest, kLowestBer)))),
            static_cast<int>(std::ceil(std::log10(std::min(highest, 1.0))))};
  // When the rates all equal one power of ten, floor and ceil agree; the extra decade keeps Y from
  // dividing by zero.
  if (axes.decadeHigh <= axes.decadeLow) axes.decadeHigh = axes.decadeLow + 1;
  return axes;
}

// "10" with the exponent raised, right-aligned at x.
void PowerOfTen(cairo_t* cr, double x, double y, int exponent) {
  // The exponent is measured at its own size first, because the "10" must end where the exponent
  // begins, one point to its left.
  const std::string power = std::to_string(exponent);
  cairo_set_font_size(cr, 9);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, power.c_str(), &extents);
  FigureText(cr, x - extents.x_advance - 1, y, "10", 12, 1, 0.5);
  FigureText(cr, x, y - 5, power, 9, 1, 0.5);
}

void DrawGridAndAxes(cairo_t* cr, const Axes& axes) {
  cairo_set_line_width(cr, 0.5);
  for (int decade = axes.decadeLow; decade <= axes.decadeHigh; ++decade) {
    // Lines stand at 1 to 9 times the power of ten, the first one darker. The top decade gets its
    // first line alone, since 2 to 9 times it would lie above the frame.
    for (int step = 1; step <= (decade < axes.decadeHigh ? 9 : 1); ++step) {
      const double y = axes.Y(step * std::pow(10.0, decade));
      cairo_set_source_rgb(cr, step == 1 ? 0.75 : 0.9, step == 1 ? 0.75 : 0.9, step == 1 ? 0.75 : 0.9);
      cairo_move_to(cr, kLeft, y), cairo_line_to(cr, kWidth - kRight, y), cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    PowerOfTen(cr, kLeft - 6, axes.Y(std::pow(10.0, decade)), decade);
  }
  const double span = axes.snrHigh - axes.snrLow;
  // The spacing grows with the span to keep the labels apart: 10 dB gives a tick each 1 dB, 20 dB
  // one each 2 dB.
  const double tick = span > 24 ? 4 : span > 12 ? 2 : span > 3 ? 1 : 0.5;
  // Starts at the first multiple of tick inside the axis: from 9.47 with a tick of 0.5 that is
  // 9.5. The tick sizes are exact in binary, so the repeated addition gathers no rounding error.
  for (double snr = std::ceil(axes.snrLow / tick) * tick; snr <= axes.snrHigh; snr += tick) {
    const double x = axes.X(snr);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_move_to(cr, x, kTop), cairo_line_to(cr, x, kHeight - kBottom), cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    char label[16];
    std::snprintf(label, sizeof label, "%g", snr);
    FigureText(cr, x, kHeight - kBottom + 8, label, 12, 0.5, 0);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, kLeft, kTop, kWidth - kLeft - kRight, kHeight - kTop - kBottom);
  cairo_stroke(cr);
  FigureText(cr, (kLeft + kWidth - kRight) / 2, kHeight - 22, "SNR = 10 log10(2.5 / \u03c3\u00b2) (dB)", 13, 0.5, 0.5);
  cairo_save(cr);
  // Moving the origin to the label's centre first makes the quarter turn happen in place; the
  // restore puts the title back upright.
  cairo_translate(cr, 28, (kTop + kHeight - kBottom) / 2);
  cairo_rotate(cr, -M_PI / 2);
  FigureText(cr, 0, 0, "Bit-error rate", 13, 0.5, 0.5);
  cairo_restore(cr);
  FigureText(cr, kWidth / 2, 24, "E2PR4 channel: 16-state Viterbi detector against the threshold detector", 15, 0.5,
             0.5);
}

void Marker(cairo_t* cr, double x, double y, bool square) {
  if (square) cairo_rectangle(cr, x - 3.5, y - 3.5, 7, 7);
  else cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
  cairo_fill(cr);
}

void DrawBound(cairo_t* cr, const Axes& axes) {
  SetFigureColour(cr, kBound);
  cairo_set_line_width(cr, 1.2);
  // Tells whether the path has a current stretch to extend. It is cleared where the curve leaves
  // the decades shown, so that it breaks off there instead of running along the frame's edge.
  bool drawing = false;
  for (int i = 0; i <= 200; ++i) {
    // The curve is computed at 201 evenly spaced SNRs rather than at the rows, so it stays smooth
    // even for a sweep of few points.
    const double snr = axes.snrLow + (axes.snrHigh - axes.snrLow) * i / 200;
    const double bound = MinimumDistanceBound(SigmaForSnrDb(snr));
    if (bound < std::pow(10.0, axes.decadeLow) || bound > std::pow(10.0, axes.decadeHigh)) {
      drawing = false;
      continue;
    }
    drawing ? cairo_line_to(cr, axes.X(snr), axes.Y(bound)) : cairo_move_to(cr, axes.X(snr), axes.Y(bound));
    drawing = true;
  }
  cairo_stroke(cr);
}

void DrawThreshold(cairo_t* cr, const Axes& axes, const std::vector<TSweepRow>& rows) {
  SetFigureColour(cr, kThreshold);
  cairo_set_line_width(cr, 1.2);
  const double dashes[] = {5, 3};
  cairo_set_dash(cr, dashes, 2, 0);
  bool drawing = false;
  for (const TSweepRow& row : rows) {
    const double ber = DeriveBerColumns(row).thresholdBer;
    // A rate of zero has no place on a log axis; the line then joins the neighbouring points
    // directly.
    if (ber <= 0) continue;
    const double x = axes.X(row.snrMilliDb / 1000.0), y = axes.Y(ber);
    drawing ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
    drawing = true;
  }
  cairo_stroke(cr);
  // The dash pattern stays in the context until changed, and would otherwise break up the Viterbi
  // line and its interval bars.
  cairo_set_dash(cr, nullptr, 0, 0);
  for (const TSweepRow& row : rows)
    if (const double ber = DeriveBerColumns(row).thresholdBer; ber > 0)
      Marker(cr, axes.X(row.snrMilliDb / 1000.0), axes.Y(ber), true);
}

void DrawViterbi(cairo_t* cr, const Axes& axes, const std::vector<TSweepRow>& rows) {
  SetFigureColour(cr, kViterbi);
  cairo_set_line_width(cr, 1.2);
  bool drawing = false;
  for (const TSweepRow& row : rows) {
    const double ber = DeriveBerColumns(row).ber;
    if (ber <= 0) continue;
    const double x = axes.X(row.snrMilliDb / 1000.0), y = axes.Y(ber);
    drawing ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
    drawing = true;
  }
  cairo_stroke(cr);
  // Bars are drawn for all rows, even those with no errors: such a row has no marker, but its bar
  // still shows how high the rate may be.
  for (const TSweepRow& row : rows) {
    const BerColumns c = DeriveBerColumns(row);
    const double x = axes.X(row.snrMilliDb / 1000.0);
    const double low = axes.Y(c.berLow), high = axes.Y(c.berHigh);  // a zero low edge sits on the axis
    cairo_move_to(cr, x, low), cairo_line_to(cr, x, high);
    cairo_move_to(cr, x - 4, low), cairo_line_to(cr, x + 4, low);
    cairo_move_to(cr, x - 4, high), cairo_line_to(cr, x + 4, high);
    cairo_stroke(cr);
    if (c.ber > 0) Marker(cr, x, axes.Y(c.ber), false);
  }
}

void DrawLegend(cairo_t* cr) {
  // Bottom left: the curves fall from the top left to the bottom right.
  const double x = kLeft + 12, y = kHeight - kBottom - 82;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, x, y, 250, 70);
  // Keeps the rectangle's path after filling, so that the stroke below can outline the same box.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  const struct {
    Colour colour;
    const char* label;
    int marker;  // 0 none, 1 circle with bar, 2 square
    bool dashed;
  } entries[] = {{kViterbi, "Viterbi detector, 95 % interval", 1, false},
                 {kThreshold, "Threshold detector", 2, true},
                 {kBound, "Minimum-distance approximation", 0, false}};
  for (int i = 0; i < 3; ++i) {
    const double rowY = y + 14 + 21 * i;
    SetFigureColour(cr, entries[i].colour);
    cairo_set_line_width(cr, 1.2);
    const double dashes[] = {5, 3};
    // A count of 0 turns dashing off, so the pattern is ignored for the solid entries.
    cairo_set_dash(cr, dashes, entries[i].dashed ? 2 : 0, 0);
    cairo_move_to(cr, x + 10, rowY), cairo_line_to(cr, x + 44, rowY), cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    if (entries[i].marker == 1) {
      cairo_move_to(cr, x + 27, rowY - 7), cairo_line_to(cr, x + 27, rowY + 7), cairo_stroke(cr);
    }
    if (entries[i].marker > 0) Marker(cr, x + 27, rowY, entries[i].marker == 2);
    cairo_set_source_rgb(cr, 0, 0, 0);
    FigureText(cr, x + 54, rowY, entries[i].label, 12, 0, 0.5);
  }
}

void DrawFigure(cairo_t* cr, const std::vector<TSweepRow>& rows) {
  // The page is painted white first, as a new cairo surface may be transparent.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  const Axes axes = ChooseAxes(rows);
  DrawGridAndAxes(cr, axes);
  // The clip holds the curves inside the frame, as Axes does not limit values above the top
  // decade. It is undone before the legend, which comes last so that its white box covers any
  // curve beneath it.
  cairo_save(cr);
  cairo_rectangle(cr, kLeft, kTop, kWidth - kLeft - kRight, kHeight - kTop - kBottom);
  cairo_clip(cr);
  DrawBound(cr, axes);
  DrawThreshold(cr, axes, rows);
  DrawViterbi(cr, axes, rows);
  cairo_restore(cr);
  DrawLegend(cr);
}

}  // namespace

void WriteBerPlot(const std::vector<TSweepRow>& rows, BerOutputFile& file) {
  WriteCairoFigure(file, kWidth, kHeight, [&rows](cairo_t* cr) { DrawFigure(cr, rows); });
}

void ReleaseFontCaches() {
  // Cairo goes first: its font caches hold fontconfig objects, which must be released before
  // FcFini shuts the library down. No cairo object may still be in use here.
  cairo_debug_reset_static_data();
  FcFini();
}
