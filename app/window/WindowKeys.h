#pragma once
// Keys of the main window beside its button:
//   Ctrl+S  save the picture as a PNG file
//   Ctrl+C  copy the last run as text (clipboard and primary selection)
//   D       opens the detection window, or raises it
//   F1      the About box
//   Ctrl+Q  quit, as closing the window does
// Every other key goes on to the form as before (Escape still closes nothing).

class TForm1;

// Installs the keys on the form.
void InstallWindowKeys(TForm1& form);
