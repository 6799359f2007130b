#pragma once
// The whole-number factor s (1 to 4) by which forms are drawn on this display:
// every place, size and font of a form times s, its pictures as s x s blocks
// of pixels. Program values (layouts, bitmaps, positions) stay unscaled.

constexpr int kMaxDisplayScale = 4;

struct TWantedScale {
  int scale;            // 1 to kMaxDisplayScale
  bool badEnvironment;  // E2PR4_SCALE was set to something else than 1 to 4
};

// The scale the user asks for: E2PR4_SCALE when it is 1, 2, 3 or 4; else the
// Xft.dpi resource as a multiple of 96 dpi, rounded (at least 1, at most 4);
// else 1. Either text may be null (unset).
TWantedScale WantedScale(const char* environment, const char* xftDpi);

// The largest scale up to `wanted` at which a width x height client area fits
// an area of areaWidth x areaHeight; at least 1.
int FittingScale(int wanted, int width, int height, int areaWidth, int areaHeight);

// A client area's scale and height: the largest scale up to `wanted` at which
// a width x height area fits roomWidth x roomHeight, the height cut down to no
// less than minHeight where that is what makes it fit at that scale. At scale 1
// the area may still be too large: the height is then minHeight.
struct TScaleFit {
  int scale;
  int height;
};
TScaleFit FitWithShorterHeight(int wanted, int width, int height, int minHeight, int roomWidth, int roomHeight);

// The scale for a form with a width x height client area on the open display:
// what the user asks for (a bad E2PR4_SCALE warned about once per process),
// limited to what fits the screen's work area.
int DisplayScaleFor(int width, int height);

// The scale the program's dialogs and message boxes are drawn at: that of the
// main form, which the application records once the form has its scale; before
// that, the scale a small dialog would take on the open display.
void SetDialogScale(int scale);
int DialogScale();
