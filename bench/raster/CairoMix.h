// The same picture drawn with cairo onto an image surface, antialiasing off, the
// way a user of that library would draw it: lines stroked one pixel wide through
// pixel centres, the curve as one polyline, the rings as arcs.
#pragma once

#include <cairo.h>

#include "PlotScene.h"

class CairoMix {
 public:
  // format: CAIRO_FORMAT_A8 (one byte per pixel, like the raster buffers) or
  // CAIRO_FORMAT_RGB24.
  explicit CairoMix(cairo_format_t format);
  ~CairoMix();
  CairoMix(const CairoMix&) = delete;
  CairoMix& operator=(const CairoMix&) = delete;

  void Draw(const PlotScene& scene);
  const unsigned char* Pixels() { return cairo_image_surface_get_data(surface_); }

 private:
  cairo_format_t format_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  void SetColour(int index);
};
