#pragma once
// The face of dialogs, the About box and the error box: FLTK's sans face
// (FL_HELVETICA), which FLTK asks fontconfig for as "sans".

#include <fontconfig/fontconfig.h>

#include <string>

// The family FLTK's sans face should be: "sans" when fontconfig resolves that to
// a proportional face, else "Liberation Sans" (with only the program's fonts
// installed, "sans" resolves to Liberation Mono). `config` null: the current one.
std::string DialogSansFamily(FcConfig* config);
// True when fontconfig resolves `family` to a monospaced face.
bool FamilyIsMonospaced(FcConfig* config, const std::string& family);
// Points FLTK's four sans faces (plain, bold, italic, both) at DialogSansFamily.
void UseProportionalDialogFace(FcConfig* config);
