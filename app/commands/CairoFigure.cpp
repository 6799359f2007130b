/*
 * Draws a caller's figure as PNG, SVG or PDF and sends the bytes through one callback into the
 * output file. A write exception is parked in a StreamTarget and thrown again by Check, which
 * follows each stage that can fail. SVG and PDF surfaces may write at any time until they are
 * finished, while PNG bytes are written in one call after the drawing.
 */
#include "app/commands/CairoFigure.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <exception>
#include <memory>
#include <string>

namespace {

// cairo's stream writer into the file; a write failure is kept to be thrown after cairo returns.
struct StreamTarget {
  BerOutputFile& file;
  std::exception_ptr failure;
};

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* target = static_cast<StreamTarget*>(closure);
  try {
    target->file.Write(data, length);
    return CAIRO_STATUS_SUCCESS;
  } catch (...) {
    target->failure = std::current_exception();
    return CAIRO_STATUS_WRITE_ERROR;
  }
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The stored exception goes first, because cairo's own status would say only that a write failed,
// not why.
void Check(cairo_status_t status, const StreamTarget& target) {
  if (target.failure) std::rethrow_exception(target.failure);
  if (status != CAIRO_STATUS_SUCCESS)
    throw FileWriteError("cannot draw " + target.file.Path().string() + ": " + cairo_status_to_string(status));
}

}  // namespace

void WriteCairoFigure(BerOutputFile& file, double width, double height, const std::function<void(cairo_t*)>& draw) {
  // Declared before the surface so that it outlives it: destroying an unfinished stream surface
  // can still call WriteToFile.
  StreamTarget target{file, nullptr};
  const std::string extension = file.Path().extension().string();
  const bool png = extension == ".png";
  SurfacePtr surface(png ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width * kFigurePngScale),
                                                      static_cast<int>(height * kFigurePngScale))
                     : extension == ".svg" ? cairo_svg_surface_create_for_stream(WriteToFile, &target, width, height)
                                           : cairo_pdf_surface_create_for_stream(WriteToFile, &target, width, height),
                     &cairo_surface_destroy);
  Check(cairo_surface_status(surface.get()), target);
  cairo_t* cr = cairo_create(surface.get());
  if (png) cairo_scale(cr, kFigurePngScale, kFigurePngScale);
  draw(cr);
  // Read before cairo_destroy, which gives up the context and its error state.
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  Check(drawn, target);
  if (png) Check(cairo_surface_write_to_png_stream(surface.get(), WriteToFile, &target), target);
  // Finishing makes SVG and PDF surfaces write what they still hold, so a write failure may show
  // only in the check after it.
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()), target);
}

void SetFigureColour(cairo_t* cr, TFigureColour colour) { cairo_set_source_rgb(cr, colour.r, colour.g, colour.b); }

void FigureText(cairo_t* cr, double x, double y, const std::string& text, double size, double alignX, double alignY) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  // alignY 0 puts the ink's top on y, 1 its bottom: with height 8, y_bearing -8 and y 100 the
  // baseline lies at 108 or at 100.
  cairo_move_to(cr, x - alignX * extents.x_advance - extents.x_bearing,
                y - alignY * extents.height - extents.y_bearing);
  cairo_show_text(cr, text.c_str());
}
