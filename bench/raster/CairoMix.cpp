#include "CairoMix.h"

#include <cmath>
#include <numbers>

#include "channel/simulator/PlotFrame.h"
#include "channel/simulator/Waveform.h"

namespace {

// The program's palette entry of an index, as cairo's red, green and blue.
struct Rgb {
  double r, g, b;
};
Rgb PaletteColour(int index) {
  const plot::TColour colour = plot::ColourOf(index);
  return {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0};
}

// Row y counts up from the bottom; cairo's from the top. +0.5 hits pixel centres.
double Y(int y) { return PlotScene::kHeight - 1 - y + 0.5; }
double X(int x) { return x + 0.5; }

}  // namespace

CairoMix::CairoMix(cairo_format_t format)
    : format_(format),
      surface_(cairo_image_surface_create(format, PlotScene::kWidth, PlotScene::kHeight)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr_, 1.0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

CairoMix::~CairoMix() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// On A8 the index becomes a coverage level; on RGB24 the palette colour.
void CairoMix::SetColour(int index) {
  if (format_ == CAIRO_FORMAT_A8) {
    cairo_set_source_rgba(cr_, 0, 0, 0, index / 15.0);
  } else {
    const Rgb c = PaletteColour(index);
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
  }
}

// In the frame's order, except that lines of one colour that do not cross are
// stroked together: grids, the +-3 lines, the dash-dot lines, the edges.
void CairoMix::Draw(const PlotScene& scene) {
  cairo_t* cr = cr_;
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  SetColour(plot::kBackground);
  cairo_paint(cr);

  // Grids: each colour's lines as one path, one stroke.
  const auto grid = [&](const std::vector<int32_t>& columns, int colour) {
    for (int32_t y : scene.gridRows) {
      cairo_move_to(cr, 0, Y(y));
      cairo_line_to(cr, PlotScene::kWidth, Y(y));
    }
    for (int32_t x : columns) {
      cairo_move_to(cr, X(x), 0);
      cairo_line_to(cr, X(x), PlotScene::kHeight);
    }
    SetColour(colour);
    cairo_stroke(cr);
  };
  grid(scene.fineColumns, plot::kGrid);
  grid(scene.coarseColumns, plot::kBorder);

  cairo_move_to(cr, 0, Y(350));
  cairo_line_to(cr, 599, Y(350));
  cairo_move_to(cr, 0, Y(50));
  cairo_line_to(cr, 599, Y(50));
  SetColour(plot::kLimit);
  cairo_stroke(cr);

  // Dash-dot: from x = 0 the pattern is off 2, on 4, off 5, on 2, off 3.
  const double dashes[] = {4, 5, 2, 5};
  cairo_set_dash(cr, dashes, 4, 14);
  for (int32_t y : {300, 250, 150, 100}) {
    cairo_move_to(cr, 0, Y(y));
    cairo_line_to(cr, 599, Y(y));
  }
  SetColour(plot::kDashDot);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);

  // The edges cross the dash-dot lines and are drawn after them.
  cairo_move_to(cr, X(100), Y(50) + 0.5);
  cairo_line_to(cr, X(100), Y(349) + 0.5);
  cairo_move_to(cr, X(499), Y(50) + 0.5);
  cairo_line_to(cr, X(499), Y(349) + 0.5);
  SetColour(plot::kEdge);
  cairo_stroke(cr);

  // Rows from the waveform on every draw, as the program's own drawing does.
  const auto row = [&](int32_t x) { return Y(ValueRow(scene.waveform[x])); };
  cairo_move_to(cr, X(0), row(0));
  for (int32_t x = 1; x < PlotScene::kWidth; ++x) cairo_line_to(cr, X(x), row(x));
  SetColour(plot::kCurve);
  cairo_stroke(cr);

  for (int32_t x : scene.markerColumns) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, X(x), row(x), 2.0, 0, 2 * std::numbers::pi);
  }
  SetColour(plot::kMarker);
  cairo_stroke(cr);
  cairo_surface_flush(surface_);
}
