#pragma once
// What the image-text program draws and where, shared with its test.

namespace image_text {

inline constexpr const char* kCaption = "Image Text Probe";
inline constexpr int kClientWidth = 640;
inline constexpr int kClientHeight = 360;
inline constexpr const char* kText = "i.l:E2PR4#MW";
// The image control, and the grey its buffer is filled with.
inline constexpr int kImageLeft = 20, kImageTop = 60, kImageWidth = 600, kImageHeight = 280;
inline constexpr unsigned char kGrey = 128;
// The same text on the form's canvas, horizontal, at a client point.
inline constexpr int kFormX = 20, kFormY = 16;
// On the image's canvas, in picture coordinates: horizontal, then turned by
// SetFontAngle to 900 (running upwards from its point).
inline constexpr int kFlatX = 12, kFlatY = 10;
inline constexpr int kTurnedX = 40, kTurnedY = 260;

}  // namespace image_text
