#pragma once
// A figure drawn with cairo into a file a command writes: PNG at two pixels a
// point (RGB, the drawing paints its own background), SVG or PDF in points, by
// the extension of the file's final name. A write failure inside cairo is
// thrown once cairo returns.

#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>

#include "app/commands/sweeps/BerOutputFile.h"

constexpr double kFigurePngScale = 2;

// A colour of a figure, each part 0 ... 1.
struct TFigureColour {
  double r, g, b;
};

void SetFigureColour(cairo_t* cr, TFigureColour colour);

// Draws text of `size` points with its ink box aligned at (x, y): alignX 0 left,
// 0.5 centre, 1 right; alignY likewise from the top.
void FigureText(cairo_t* cr, double x, double y, const std::string& text, double size, double alignX, double alignY);

// Why cairo would refuse to draw `text` ("is not valid UTF-8"), or empty.
// Besides bytes that are not UTF-8 it refuses the Unicode noncharacters
// (U+FDD0 to U+FDEF, and the last two code points of every plane).
std::string WhyFigureCannotDraw(std::string_view text);

// Calls draw on a context of width x height points. Throws FileWriteError.
void WriteCairoFigure(BerOutputFile& file, double width, double height, const std::function<void(cairo_t*)>& draw);
