#pragma once
// Common dialogs of the class library.

// When set, an open-file dialog that has no initial directory starts in the
// process's current directory.
extern bool ForceCurrentDirectory;
