#pragma once
// Platform-internal: the open-file and save-file dialogs shown in FLTK's own
// file chooser (the same everywhere, whatever desktop libraries are
// installed), at the dialogs' display scale. A refused name is explained in a
// message box captioned as the dialog; under ofOverwritePrompt an existing
// file's name is taken only after "Confirm <caption>" is answered Yes.

#include "platform/Dialogs.h"

// Shows the chooser modally until the user confirms a name the dialog accepts
// (a refused name, or a No to replacing a file, shows the chooser again) or
// cancels. Returns the full path with DefaultExt added, or nothing when cancelled.
TOpenDialogAnswer RunFileChooser(const TOpenDialog& dialog);
