#pragma once
// Platform-internal: an open-file dialog shown in FLTK's own file chooser
// (the same everywhere, whatever desktop libraries are installed). Behind the
// offered palette loading only: the program itself never opens a dialog.

#include "platform/Dialogs.h"

// Shows the chooser modally until the user confirms a name the dialog accepts
// (a refused name is explained and the chooser shown again) or cancels.
// Returns the full path, or nothing when cancelled.
TOpenDialogAnswer RunFileChooser(const TOpenDialog& dialog);
