#pragma once
// Saving the window's picture: the client area as it shows it, as a PNG file
// the user names in a save dialog.

#include <string>

class TForm;

// "e2pr4sim-run-N.png", the main window's.
std::string ProposedPictureName(long runsSoFar);
// "e2pr4sim-detection-N.png", the detection window's: saving both windows
// after the same run asks to replace nothing.
std::string ProposedDetectionPictureName(long runsSoFar);

// Takes the picture first (what the window showed when asked), then asks for
// a file name and writes it; a cancelled dialog writes nothing. The dialog
// opens in the current directory (the home folder once that has been
// removed) and asks before it replaces a file. Throws FileWriteError
// (app/files/AtomicFile.h) when the file cannot be written or is read-only.
// `proposedName` is the name the dialog offers.
void SavePicture(const TForm& form, const std::string& proposedName);
