/*
 * Encodes a picture with libpng into an open stream. The path version makes a temporary file,
 * hands its output to the stream version and commits only once that has returned, so an exception
 * skips the commit. A failure inside libpng's callbacks is noted in the EncoderState they share
 * and jumps back into Encode, which reports it as false; the stream version then turns that into a
 * FileWriteError.
 */
#include "app/files/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/files/AtomicFile.h"

namespace {

// What the encoder hands back from libpng's callbacks, which cannot throw.
struct EncoderState {
  std::FILE* stream;
  // The errno of a failed write, or 0 when libpng itself raised the error; when set, it goes
  // before `message` in the text of the exception.
  int writeError = 0;
  char message[200] = {};
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<EncoderState*>(png_get_error_ptr(png));
  // Copied, and cut to 199 characters, because the jump abandons the stack frames in which the
  // text may live.
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t size) {
  auto* state = static_cast<EncoderState*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, size, state->stream) != size) {
    // EIO stands in for an errno of 0, so that writeError is non-zero after a short write.
    state->writeError = errno ? errno : EIO;
    png_error(png, "write failed");
  }
}

void OnFlush(png_structp) {}

// libpng reports errors by longjmp: nothing here owns anything that needs a
// destructor, so jumping out of the calls leaks nothing.
bool Encode(EncoderState& state, const PngImage& image) {
  png_color palette[256] = {};
  // A longer palette is cut to its first 256 entries, as many as an 8-bit index can reach.
  const int entries = static_cast<int>(std::min<std::size_t>(image.palette.size(), 256));
  for (int i = 0; i < entries; ++i) palette[i] = {image.palette[i].red, image.palette[i].green, image.palette[i].blue};

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below comes back here with setjmp returning non-zero. Neither
  // pointer is changed between setjmp and such a jump, so both still hold for the clean-up.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &state, OnWrite, OnFlush);
  const bool indexed = image.channels == 1;
  png_set_IHDR(png, info, image.width, image.height, 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) png_set_PLTE(png, info, palette, entries);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  // Z_RLE matches only repeats of the byte just before, which is what a stretch of one palette
  // index is.
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(image.rows));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WritePng(OutputFile& file, const PngImage& image) {
  EncoderState state{file.Stream()};
  if (Encode(state, image)) return;
  const std::string cause =
      state.writeError ? std::strerror(state.writeError) : std::string(state.message[0] ? state.message : "PNG error");
  throw FileWriteError("Cannot write " + file.ShownPath().string() + ": " + cause);
}

void WritePng(const std::filesystem::path& path, const PngImage& image) {
  AtomicFile file(path);
  WritePng(file.Output(), image);
  file.Commit();
}
