#pragma once
// Asks the window manager to put a window into fullscreen or take it out, as a
// window menu or a task bar does (_NET_WM_STATE on the root window).

#include <string>

void RequestFullscreen(const std::string& displayName, unsigned long window, bool on);
