// A client that asks for a selection and is gone before the answer comes, as
// `timeout 0.2 xclip -o` may be. It holds the server while it asks and goes,
// so the owner's answer always finds the reader's window gone.
//
//   vanishing_selection_reader CLIPBOARD|PRIMARY destroy|disconnect
//
// destroy: the window is destroyed, the connection stays until the end;
// disconnect: the connection closes with the window still there.
// Exit code 0 once asked, 2 when no program owns the selection, 1 on misuse.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[2], "destroy") != 0 && std::strcmp(argv[2], "disconnect") != 0)) {
    std::fprintf(stderr, "usage: %s CLIPBOARD|PRIMARY destroy|disconnect\n", argv[0]);
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  const Atom selection = XInternAtom(display, argv[1], False);
  if (XGetSelectionOwner(display, selection) == None) return XCloseDisplay(display), 2;
  const Window reader = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XGrabServer(display);
  XConvertSelection(display, selection, XInternAtom(display, "UTF8_STRING", False),
                    XInternAtom(display, "VANISHING_READER", False), reader, CurrentTime);
  if (std::strcmp(argv[2], "destroy") == 0) {
    XDestroyWindow(display, reader);
    XUngrabServer(display);
    XSync(display, False);
  }
  // Closing ends the grab and frees the window in one step of the server.
  XCloseDisplay(display);
  return 0;
}
