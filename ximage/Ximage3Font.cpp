// TXImage3::SetFontAngle: turns a canvas's font so that text drawn afterwards
// runs at the given angle, in the same face and size.

#include "ximage/Ximage3.h"

void TXImage3::SetFontAngle(TCanvas* Canvas, int angle) {
  LOGFONT logFont{};
  GetObjectA(Canvas->Font->Handle, sizeof(LOGFONT), &logFont);
  logFont.lfEscapement = angle;
  logFont.lfOrientation = angle;
  // Only outline faces can be drawn at an angle.
  logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  // The font takes the new handle over and releases the one it had.
  Canvas->Font->Handle = CreateFontIndirectA(&logFont);
}
