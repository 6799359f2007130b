#pragma once
// Reading window properties through Xlib. All calls tolerate a window that has vanished: they then
// return an empty result.
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace guitest {

// _NET_WM_NAME (UTF-8) if set, else WM_NAME; empty if neither.
std::string windowCaption(Display* display, Window window);

// A property of 32-bit items (CARD32, ATOM, WINDOW) of the given type; empty if absent or of another type.
std::vector<unsigned long> windowProperty32(Display* display, Window window, Atom property, Atom type);

std::string atomName(Display* display, Atom atom);

}  // namespace guitest
