#pragma once
// Platform-internal: a picture's copy in the X server's pixel format, s times
// its size, kept in memory shared with the server (MIT-SHM) where the server
// allows it and in ordinary memory otherwise, and sent to a window a band of
// rows at a time.

#include <cstdint>
#include <memory>

#include "platform/ServerPixels.h"

struct _XImage;

class TScreenImage {
 public:
  enum class TUpload { SharedMemory, Plain };

  // For a width x height picture shown at `scale`; null when the display's
  // visual is not a 16, 24 or 32-bit TrueColor one (or the image cannot be
  // made), where the caller draws through the toolkit instead.
  static std::unique_ptr<TScreenImage> Create(int width, int height, int scale);
  // The same in ordinary memory only: a small image to send a picture through
  // a band at a time.
  static std::unique_ptr<TScreenImage> CreatePlain(int width, int height, int scale);
  ~TScreenImage();
  TScreenImage(const TScreenImage&) = delete;
  TScreenImage& operator=(const TScreenImage&) = delete;

  // The image's rows, to write into once the server has read what was last
  // sent from them.
  TServerImageRows Rows();
  // Sends columns [left, right) of picture rows [top, bottom) to the drawable,
  // the picture's top-left corner at (x, y) there.
  void Put(unsigned long drawable, int x, int y, int left, int top, int right, int bottom);

  TUpload Upload() const { return upload_; }
  int Scale() const { return scale_; }

 private:
  TScreenImage(_XImage* image, const TServerPixelFormat& format, int scale, TUpload upload);
  void WaitForServerRead();

  _XImage* image_;
  TServerPixelFormat format_;
  int scale_;
  TUpload upload_;
  struct TSharedSegment;
  std::unique_ptr<TSharedSegment> segment_;
  bool serverReading_ = false;  // a shared-memory put the server may not have read yet
};
