/*
 * Finds the scale for a form by lowering the user's wish until the form fits the screen's work
 * area. The wish is read once and kept for the process, while the work area is asked for on every
 * call. The dialogs' scale is stored separately and is worked out from a small size until one is
 * recorded.
 */
#include "platform/DisplayScale.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xresource.h>
#include <errno.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "messages/MessageText.h"
#include "platform/FltkSupport.h"

namespace {

// 1 to 4 from a text that is exactly one of those digits, else 0.
int ScaleDigit(const char* text) {
  if (!text || std::strlen(text) != 1 || text[0] < '1' || text[0] > '0' + kMaxDisplayScale) return 0;
  return text[0] - '0';
}

// s = round(dpi / 96) within 1 to 4; 0 for a text that is no positive number.
int ScaleOfDpi(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  // Blanks after the number are accepted, other trailing text is not: "96 " counts, "96dpi" gives
  // 0.
  const double dpi = std::strtod(text, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (!end || *end != '\0' || !std::isfinite(dpi) || dpi <= 0) return 0;
  // 120 dpi is 1.25 and gives 1, 144 dpi is 1.5 and gives 2; the clamp lifts a result of 0, as
  // from 40 dpi, to 1.
  return static_cast<int>(std::clamp(std::lround(dpi / 96.0), 1L, static_cast<long>(kMaxDisplayScale)));
}

// The Xft.dpi resource the desktop set on the server (xrdb), if any.
std::string XftDpiResource() {
  const char* resources = XResourceManagerString(fl_display);
  if (!resources) return {};
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (!database) return {};
  char* type = nullptr;
  XrmValue value{};
  std::string dpi;
  // The size of a string value includes its closing zero byte, which is dropped. The text is
  // copied because the value points into the database destroyed below.
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
    dpi.assign(value.addr, value.size > 0 ? value.size - 1 : 0);
  XrmDestroyDatabase(database);
  return dpi;
}

TWantedScale WantedScaleOfDisplay() {
  const std::string dpi = XftDpiResource();
  return WantedScale(std::getenv("E2PR4_SCALE"), dpi.empty() ? nullptr : dpi.c_str());
}

}  // namespace

TWantedScale WantedScale(const char* environment, const char* xftDpi) {
  if (environment) {
    if (const int s = ScaleDigit(environment)) return {s, false};
  }
  // A variable that is set but empty also counts as bad, even when the dpi then supplies the
  // scale.
  const bool bad = environment != nullptr;
  if (const int s = ScaleOfDpi(xftDpi)) return {s, bad};
  return {1, bad};
}

int FittingScale(int wanted, int width, int height, int areaWidth, int areaHeight) {
  // For 800 x 600 wanted at 3 in 1920 x 1080, 2400 is too wide and 1200 too high, so the result is
  // 1.
  int s = std::clamp(wanted, 1, kMaxDisplayScale);
  while (s > 1 && (static_cast<long>(width) * s > areaWidth || static_cast<long>(height) * s > areaHeight)) --s;
  return s;
}

TScaleFit FitWithShorterHeight(int wanted, int width, int height, int minHeight, int roomWidth, int roomHeight) {
  // For 400 x 300 with minimum height 200, wanted at 3 in 1000 x 500: 3 is too wide, 2 leaves 500
  // / 2 = 250 rows, so the result is {2, 250}.
  for (int s = std::clamp(wanted, 1, kMaxDisplayScale); s > 1; --s) {
    if (static_cast<long>(width) * s > roomWidth) continue;
    const int fitting = std::min(height, roomHeight / s);
    if (fitting >= minHeight) return {s, fitting};
  }
  // The clamp requires minHeight to be no greater than height.
  return {1, std::clamp(roomHeight, minHeight, height)};
}

int DisplayScaleFor(int width, int height) {
  // Must come first: the resource lookup and the work area both need the open display.
  EnsureDisplay();
  static const TWantedScale wanted = [] {
    TWantedScale w = WantedScaleOfDisplay();
    if (w.badEnvironment)
      std::fprintf(stderr, "%s: E2PR4_SCALE must be 1, 2, 3 or 4; ignoring %s\n", program_invocation_short_name,
                   QuotedForMessage(std::getenv("E2PR4_SCALE")).c_str());
    return w;
  }();
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h, 0);
  return FittingScale(wanted.scale, width, height, w, h);
}

namespace {

int& RecordedDialogScale() {
  static int scale = 0;  // 0: not recorded yet
  return scale;
}

}  // namespace

// The lower bound of 1 keeps a recorded scale distinct from the 0 that means none.
void SetDialogScale(int scale) { RecordedDialogScale() = std::clamp(scale, 1, kMaxDisplayScale); }

int DialogScale() {
  constexpr int kSmallDialogWidth = 400, kSmallDialogHeight = 200;
  const int recorded = RecordedDialogScale();
  // The fallback is not stored, so a scale recorded later still takes effect.
  return recorded ? recorded : DisplayScaleFor(kSmallDialogWidth, kSmallDialogHeight);
}
