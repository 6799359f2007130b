#pragma once
// Platform-internal: the bridge from class-library values to FLTK.

#include <FL/Enumerations.H>

#include "platform/Graphics.h"

Fl_Color ToFlColor(TColor color);
// The FLTK font registered for a face name and style. Face names resolve
// through fontconfig ("Courier New" to an installed metric-compatible face).
Fl_Font FontFor(const TFont& font);
// Text of the class library as UTF-8. Text that is valid UTF-8 already (file
// names on this system, and messages quoting them) is kept as it is; anything
// else is Windows ANSI text (Latin-1 range), converted character by character.
std::string AnsiToUtf8(const AnsiString& text);
// True when the bytes are well-formed UTF-8 (shortest forms, no surrogates).
bool IsUtf8(const std::string& text);
// Opens the display connection once (fonts can be measured from then on).
void EnsureDisplay();
// True when fontconfig has a font file for each face the program's forms use
// ("Courier New" and the dialog face), whatever it substitutes for them.
bool ProgramFontsAvailable();
