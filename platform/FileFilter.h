#pragma once
// Platform-internal: an open-file dialog's Filter ("Text files (*.txt)|*.TXT;*.ASC")
// in the form FLTK's file chooser takes, with patterns that match letters of
// either case the way the dialog's patterns do. Whether FLTK's own matching
// folds case differs between its versions and platforms, so every letter is
// spelt as a set of both cases. Behind the offered palette loading only.

#include "platform/SysUtils.h"

// One pattern list ("*.PAL" or "*.PAL;*.ACT") as one chooser pattern:
// "*.[Pp][Aa][Ll]", "{*.[Pp][Aa][Ll],*.[Aa][Cc][Tt]}". "*.*" means every file;
// FLTK's own special characters ([]{},|\) match any one character.
AnsiString ChooserPattern(const AnsiString& patterns);

// The whole filter as tab-separated "Description (pattern)" entries. The
// chooser reads the pattern from the first '(' on, so parentheses of a
// description become square brackets. An empty filter shows every file.
AnsiString ChooserFilter(const AnsiString& filter);
