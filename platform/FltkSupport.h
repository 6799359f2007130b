#pragma once
// Platform-internal: the bridge from class-library values to FLTK.

#include <FL/Enumerations.H>

#include "platform/Graphics.h"

Fl_Color ToFlColor(TColor color);
// The FLTK font registered for a face name and style. Face names resolve
// through fontconfig ("Courier New" to an installed metric-compatible face).
Fl_Font FontFor(const TFont& font);
// Windows ANSI text (Latin-1 range) as UTF-8.
std::string AnsiToUtf8(const AnsiString& text);
// Opens the display connection once (fonts can be measured from then on).
void EnsureDisplay();
// True when fontconfig has a font file for each face the program's forms use
// ("Courier New" and the dialog face), whatever it substitutes for them.
bool ProgramFontsAvailable();
