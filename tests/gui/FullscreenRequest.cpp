/*
 * Sends one _NET_WM_STATE client message about the window over a short-lived connection of its
 * own, and returns without waiting for the window's state to change.
 */
#include "tests/gui/FullscreenRequest.h"

#include <X11/Xlib.h>

#include <stdexcept>

void RequestFullscreen(const std::string& displayName, unsigned long window, bool on) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) throw std::runtime_error("cannot open " + displayName);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // add or remove
  event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = 2;  // a direct user action
  // The event goes to the root window, where a window manager listens under these two masks; the
  // window it concerns travels in xclient.window.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XCloseDisplay(display);  // flushes
}
