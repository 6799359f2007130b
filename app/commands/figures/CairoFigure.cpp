#include "app/commands/figures/CairoFigure.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <exception>
#include <memory>
#include <string>

#include "messages/MessageText.h"

namespace {

// cairo's stream writer into the file (or held, to be written at the end); a
// write failure is kept to be thrown after cairo returns.
struct StreamTarget {
  BerOutputFile& file;
  std::exception_ptr failure;
  std::string* held = nullptr;
};

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* target = static_cast<StreamTarget*>(closure);
  try {
    if (target->held) target->held->append(reinterpret_cast<const char*>(data), length);
    else target->file.Write(data, length);
    return CAIRO_STATUS_SUCCESS;
  } catch (...) {
    target->failure = std::current_exception();
    return CAIRO_STATUS_WRITE_ERROR;
  }
}

// cairo numbers the SVG's page group by the surfaces the process has made so
// far; a sweep draws its figure at every point, so the one id is made that of
// a first figure, and a figure's bytes depend on its drawing alone.
void NumberSvgPageAsFirst(std::string& svg) {
  const std::string tag = "<g id=\"surface";
  const std::size_t start = svg.find(tag);
  if (start == std::string::npos) return;
  const std::size_t digits = start + tag.size();
  const std::size_t end = svg.find('"', digits);
  if (end != std::string::npos) svg = svg.substr(0, digits) + "1" + svg.substr(end);
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

void Check(cairo_status_t status, const StreamTarget& target) {
  if (target.failure) std::rethrow_exception(target.failure);
  if (status != CAIRO_STATUS_SUCCESS)
    throw FileWriteError("cannot draw " + target.file.Path().string() + ": " + cairo_status_to_string(status));
}

// In text that is UTF-8 already, where 0xef and 0xf0 ... 0xf4 only start a character.
bool HoldsNoncharacter(std::string_view text) {
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (byte(i) == 0xef && ((byte(i + 1) == 0xb7 && byte(i + 2) >= 0x90 && byte(i + 2) <= 0xaf) ||
                            (byte(i + 1) == 0xbf && byte(i + 2) >= 0xbe)))
      return true;  // U+FDD0 ... U+FDEF, U+FFFE, U+FFFF
    if (byte(i) >= 0xf0 && byte(i) <= 0xf4 && (byte(i + 1) & 0x0f) == 0x0f && byte(i + 2) == 0xbf &&
        byte(i + 3) >= 0xbe)
      return true;  // U+1FFFE ... U+10FFFF
  }
  return false;
}

}  // namespace

std::string WhyFigureCannotDraw(std::string_view text) {
  if (!IsValidUtf8(text)) return "is not valid UTF-8";
  if (HoldsNoncharacter(text)) return "holds a Unicode noncharacter, which no figure can draw";
  return {};
}

void WriteCairoFigure(BerOutputFile& file, double width, double height, const std::function<void(cairo_t*)>& draw) {
  const std::string extension = file.Path().extension().string();
  const bool png = extension == ".png", svg = extension == ".svg";
  std::string svgText;
  StreamTarget target{file, nullptr, svg ? &svgText : nullptr};
  SurfacePtr surface(png   ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width * kFigurePngScale),
                                                        static_cast<int>(height * kFigurePngScale))
                     : svg ? cairo_svg_surface_create_for_stream(WriteToFile, &target, width, height)
                           : cairo_pdf_surface_create_for_stream(WriteToFile, &target, width, height),
                     &cairo_surface_destroy);
  Check(cairo_surface_status(surface.get()), target);
  cairo_t* cr = cairo_create(surface.get());
  if (png) cairo_scale(cr, kFigurePngScale, kFigurePngScale);
  draw(cr);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  Check(drawn, target);
  if (png) Check(cairo_surface_write_to_png_stream(surface.get(), WriteToFile, &target), target);
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()), target);
  if (svg) {
    NumberSvgPageAsFirst(svgText);
    file.Write(svgText);
  }
}

void SetFigureColour(cairo_t* cr, TFigureColour colour) { cairo_set_source_rgb(cr, colour.r, colour.g, colour.b); }

void FigureText(cairo_t* cr, double x, double y, const std::string& text, double size, double alignX, double alignY) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - alignX * extents.x_advance - extents.x_bearing,
                y - alignY * extents.height - extents.y_bearing);
  cairo_show_text(cr, text.c_str());
}
