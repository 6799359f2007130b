/*
 * Decodes a PNG with libpng in one call and copies the result into a StoredPng. ReadStoredPng owns
 * the open file and turns a false from Decode into an exception, so the file is closed on both
 * paths.
 */
#include "tests/files/PngRead.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Fills `png` from the open file; false on a libpng error (reported by longjmp).
bool Decode(std::FILE* file, StoredPng& png) {
  png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = reader ? png_create_info_struct(reader) : nullptr;
  // setjmp returns 0 at first and nonzero when libpng jumps back here on an error. If either
  // struct could not be made, info is null and the jump buffer is not touched.
  if (!info || setjmp(png_jmpbuf(reader))) {
    png_destroy_read_struct(&reader, &info, nullptr);
    return false;
  }
  png_init_io(reader, file);
  png_read_png(reader, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png.width = static_cast<int>(png_get_image_width(reader, info));
  png.height = static_cast<int>(png_get_image_height(reader, info));
  png.bitDepth = png_get_bit_depth(reader, info);
  png.colourType = png_get_color_type(reader, info);
  png.rowBytes = static_cast<int>(png_get_rowbytes(reader, info));
  png_colorp palette = nullptr;
  int entries = 0;
  // Without a palette chunk the vector stays empty.
  if (png_get_PLTE(reader, info, &palette, &entries) & PNG_INFO_PLTE)
    for (int i = 0; i < entries; ++i)
      png.palette.insert(png.palette.end(), {palette[i].red, palette[i].green, palette[i].blue});
  // The rows belong to the libpng structs, so they are copied out before the destroy call.
  png_bytepp rows = png_get_rows(reader, info);
  for (int y = 0; y < png.height; ++y) png.pixels.insert(png.pixels.end(), rows[y], rows[y] + png.rowBytes);
  png_destroy_read_struct(&reader, &info, nullptr);
  return true;
}

}  // namespace

StoredPng ReadStoredPng(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw std::runtime_error("cannot open " + path.string());
  StoredPng png;
  if (!Decode(file.get(), png)) throw std::runtime_error("not a readable PNG: " + path.string());
  return png;
}
