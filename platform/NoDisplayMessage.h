#pragma once
// What the program says when it cannot open its display.

#include <string>

// One line: the display tried (`display`, the value of DISPLAY, null when it is
// not set) and how to get a virtual one for `program` (the command as started).
std::string NoDisplayMessage(const std::string& program, const char* display);
