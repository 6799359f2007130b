#pragma once
// What the forced-resize tests, at either display scale, check the window
// with: its size, the form's picture at its place, the rest in the form's colour.

#include "testkit/harness/GuiHarness.h"

namespace forced_size {

inline constexpr guitest::Rgb kFormColour{240, 240, 240};

// Waits (up to `timeout`) until the window is exactly `size`.
void WaitForSize(const guitest::ClientWindow& window, guitest::Size size, guitest::Millis timeout);

// Every pixel of the region is the form's colour.
bool AllFormColour(const guitest::Image& region);

// The window's top-left area of the form's size shows `before`, to the pixel.
bool ShowsForm(const guitest::ClientWindow& window, const guitest::Image& before, guitest::Size form);
void WaitForWholeForm(const guitest::ClientWindow& window, const guitest::Image& before, guitest::Size form,
                      guitest::Millis timeout);

}  // namespace forced_size
