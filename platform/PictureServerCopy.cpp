/*
 * Walks the picture row by row and turns each wanted run of columns into server pixels in the
 * image. Copy takes the runs from the picture's change list and CopyBand from a clipped rectangle;
 * both hand them to TRowCopy, which splits a run at the indexed area's edges. Indexed pixels go
 * through a palette kept between calls, the others through their RGB bytes. Nothing here clears
 * the picture's changes, so that is left to the caller.
 */
#include "platform/PictureServerCopy.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The widest gap of unchanged pixels between two changed runs converted with them.
constexpr int kJoinedGap = 2 * TImagePicture::kChunk;

// PaletteFor reuses its palette on this answer, so a field that affects the stored bytes must be
// compared here too.
bool SameFormat(const TServerPixelFormat& a, const TServerPixelFormat& b) {
  auto same = [](TServerPixelFormat::TChannel x, TServerPixelFormat::TChannel y) {
    return x.shift == y.shift && x.bits == y.bits;
  };
  return a.bytesPerPixel == b.bytesPerPixel && a.mostSignificantFirst == b.mostSignificantFirst && same(a.red, b.red) &&
         same(a.green, b.green) && same(a.blue, b.blue);
}

// One row of the picture's image: where its pixels come from and where they go.
struct TRowCopy {
  // References to the caller's objects, so a TRowCopy must not outlive the call that builds it.
  const TImagePicture& picture;
  const std::optional<TImagePicture::TIndexedArea>& area;
  // Null when there is no indexed area; Run reads it only after testing the area.
  const TServerPalette* palette;
  const TServerImageRows& image;
  int row;
  int imageRow;  // the picture row's place in the image, in picture rows

  std::uint8_t* At(int x) const {
    // With scale 2, 4-byte pixels, imageRow 2 and x 3 this is 4 lines down and 24 bytes in. The
    // casts widen before multiplying, so large images do not overflow int.
    return image.data + static_cast<std::size_t>(imageRow) * image.scale * image.bytesPerLine +
           static_cast<std::size_t>(x) * image.scale * image.format.bytesPerPixel;
  }
  void FromRgb(int left, int right) const {
    // Run calls this for both sides of the indexed area, and either side may be empty.
    if (left >= right) return;
    const std::uint8_t* rgb = picture.Pixels() + (static_cast<std::size_t>(row) * picture.Width() + left) * 3;
    ConvertScaledRow(rgb, right - left, image.scale, image.format, At(left));
  }
  // Columns [left, right), each a block of scale x scale pixels.
  void Run(int left, int right) const {
    if (area && area->Holds(row)) {
      // For an area of columns 10 to 50 and a run of 0 to 30, from is 10 and to is 30: RGB fills 0
      // to 10, the indices 10 to 30, and the last part is empty. An area beside the run gives from
      // equal to to.
      const int from = std::clamp(area->left, left, right), to = std::clamp(area->right, left, right);
      FromRgb(left, from);
      if (from < to)
        ConvertIndexedScaledRow(area->At(from, row), to - from, image.scale, image.format.bytesPerPixel, *palette,
                                At(from));
      FromRgb(to, right);
    } else {
      FromRgb(left, right);
    }
    // Only the block's top line has been converted so far; the other scale - 1 lines are copies of
    // it, limited to the run's bytes so that neighbouring columns stay as they are.
    const std::size_t bytes = static_cast<std::size_t>(right - left) * image.scale * image.format.bytesPerPixel;
    for (int k = 1; k < image.scale; ++k) std::memcpy(At(left) + k * image.bytesPerLine, At(left), bytes);
  }
};

}  // namespace

const TServerPalette& TServerPictureCopy::PaletteFor(const std::array<std::uint32_t, 256>& colours,
                                                     const TServerPixelFormat& format) {
  // Until made_ is set the stored colours and format are only zeros, which must not count as a
  // match. The returned reference shows new contents after a later call with other colours.
  if (!made_ || colours != colours_ || !SameFormat(format, format_)) {
    palette_ = MakeServerPalette(colours, format);
    colours_ = colours;
    format_ = format;
    made_ = true;
  }
  return palette_;
}

void TServerPictureCopy::Copy(const TImagePicture& picture, const TServerImageRows& image, bool whole) {
  if (!whole && !picture.Changed()) return;
  const std::optional<TImagePicture::TIndexedArea> area = picture.IndexedArea();
  const TServerPalette* palette = area ? &PaletteFor(*area->colours, image.format) : nullptr;
  for (int row = 0; row < picture.Height(); ++row) {
    const TRowCopy copy{picture, area, palette, image, row, row};
    if (whole) {
      copy.Run(0, picture.Width());
      continue;
    }
    // Runs a few chunks apart go as one: converting the unchanged pixels
    // between them again writes what the image already holds, and costs
    // less than another run's set-up (a new curve changes scattered chunks).
    int left = 0, right = -1;
    // A right of -1 means no run is waiting. Joining relies on runs arriving left to right: with
    // chunk width c, runs 0 to c and 3c to 4c are 2c apart and become 0 to 4c, while one starting
    // at 7c first sends that run out.
    picture.ForEachChangedRun(row, [&](int runLeft, int runRight) {
      if (right >= 0 && runLeft - right <= kJoinedGap) {
        right = runRight;
        return;
      }
      if (right >= 0) copy.Run(left, right);
      left = runLeft, right = runRight;
    });
    // The callback writes a run only when a distant one follows, so the last is still waiting
    // here.
    if (right >= 0) copy.Run(left, right);
  }
}

void TServerPictureCopy::CopyBand(const TImagePicture& picture, const TServerImageRows& band, int left, int top,
                                  int right, int bottom) {
  // Clipping keeps reads inside the picture. An empty range of rows needs no test, as the loop
  // then does nothing.
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, picture.Width()), bottom = std::min(bottom, picture.Height());
  if (left >= right) return;
  const std::optional<TImagePicture::TIndexedArea> area = picture.IndexedArea();
  const TServerPalette* palette = area ? &PaletteFor(*area->colours, band.format) : nullptr;
  for (int row = top; row < bottom; ++row) TRowCopy{picture, area, palette, band, row, row - top}.Run(left, right);
}

void CopyPictureSlowly(const TImagePicture& picture, const TServerImageRows& image) {
  const int s = image.scale, bytes = image.format.bytesPerPixel;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const TRgb colour = picture.Pixel(x, y);
      const std::uint8_t rgb[3] = {colour.r, colour.g, colour.b};
      for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx)
          ConvertScaledRow(rgb, 1, 1, image.format,
                           image.data + static_cast<std::size_t>(y * s + dy) * image.bytesPerLine +
                               static_cast<std::size_t>(x * s + dx) * bytes);
    }
}
