#pragma once
// The program's 32 x 32, 16-colour icon (XPM), shown by its window and the task bar.
extern const char* const* const ProgramIcon;
