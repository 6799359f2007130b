#pragma once
// A figure drawn with cairo into a file a command writes: PNG at two pixels a
// point (RGB, the drawing paints its own background), SVG or PDF in points, by
// the extension of the file's final name. A write failure inside cairo is
// thrown once cairo returns.

#include <cairo.h>

#include <functional>

#include "app/commands/BerOutputFile.h"

constexpr double kFigurePngScale = 2;

// Calls draw on a context of width x height points. Throws FileWriteError.
void WriteCairoFigure(BerOutputFile& file, double width, double height, const std::function<void(cairo_t*)>& draw);
