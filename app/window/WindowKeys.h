#pragma once
// The keys of the main window beside its button, as the key table
// (app/text/WindowKeyTable.h) names them: Ctrl+S saves the picture, Ctrl+C
// copies the last run as text, D opens the detection window or raises it, F1
// shows the About box, Ctrl+Q quits as closing the window does. The button's
// own keys and every other key go on to the form as before (Escape still
// closes nothing).

class TForm1;

// Installs the keys on the form.
void InstallWindowKeys(TForm1& form);
