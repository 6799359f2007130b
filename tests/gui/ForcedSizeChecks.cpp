/*
 * Checks a window's size and pixels against those of a fixed-size form, either at once or by
 * polling until a timeout.
 */
#include "tests/gui/ForcedSizeChecks.h"

#include <string>

using namespace guitest;

namespace forced_size {

void WaitForSize(const ClientWindow& window, Size size, Millis timeout) {
  waitUntil("the window to be " + std::to_string(size.width) + " x " + std::to_string(size.height), timeout, [&] {
    const Rect now = window.geometry();
    return now.width == size.width && now.height == size.height;
  });
}

bool AllFormColour(const Image& region) {
  // A region without pixels passes.
  for (int y = 0; y < region.height(); ++y)
    for (int x = 0; x < region.width(); ++x)
      if (region.pixel(x, y) != kFormColour) return false;
  return true;
}

bool ShowsForm(const ClientWindow& window, const Image& before, Size form) {
  // Only the form-sized area at the top left is grabbed, so whatever a larger window shows beyond
  // it does not count.
  return CountDifferences(before, window.grab({0, 0, form.width, form.height})) == 0;
}

void WaitForWholeForm(const ClientWindow& window, const Image& before, Size form, Millis timeout) {
  waitUntil("the whole form to show again", timeout, [&] { return ShowsForm(window, before, form); });
}

}  // namespace forced_size
