#pragma once
// Platform-internal: brings an image in the server's pixel format up to date
// with a picture, each of the picture's pixels as a scale x scale block. Where
// the picture shows an indexed bitmap the pixels come straight from its indices.

#include <array>
#include <cstdint>

#include "platform/ImagePicture.h"
#include "platform/ServerPixels.h"

class TServerPictureCopy {
 public:
  // Copies the runs of chunks the picture changed since it last forgot its
  // changes, or all of it when `whole`.
  void Copy(const TImagePicture& picture, const TServerImageRows& image, bool whole);
  // Copies columns [left, right) of picture rows [top, bottom) into a band
  // image whose first row shows picture row `top`, at the same columns.
  void CopyBand(const TImagePicture& picture, const TServerImageRows& band, int left, int top, int right, int bottom);

 private:
  // The server palette of the colours, made again only when they or the format change.
  const TServerPalette& PaletteFor(const std::array<std::uint32_t, 256>& colours, const TServerPixelFormat& format);

  bool made_ = false;
  std::array<std::uint32_t, 256> colours_{};
  TServerPixelFormat format_{};
  TServerPalette palette_{};
};

// The slow twin of TServerPictureCopy::Copy: every pixel of the picture, one
// at a time, through its RGB colour and the format.
void CopyPictureSlowly(const TImagePicture& picture, const TServerImageRows& image);
