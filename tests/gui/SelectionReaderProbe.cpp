// A client that reads a selection carelessly, as the program must bear:
//
//   selection_reader_probe CLIPBOARD|PRIMARY destroy|disconnect|no-property
//
// destroy: asks, then destroys its window at once (as `timeout 0.2 xclip -o`
//   may); the connection stays until the end.
// disconnect: asks, then closes its connection with the window still there.
// no-property: asks naming no property for the answer, as an old client may,
//   and waits for the answer.
// For destroy and disconnect it holds the server while it asks and goes, so
// that the owner's answer always finds the reader's window gone.
// Exit code 0 once asked (and, for no-property, answered), 2 when no program
// owns the selection, 1 on misuse.

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace {

// Asks for `selection` as UTF-8 text into `property` of `reader`.
void Ask(Display* display, Atom selection, Atom property, Window reader) {
  XConvertSelection(display, selection, XInternAtom(display, "UTF8_STRING", False), property, reader, CurrentTime);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string how = argc == 3 ? argv[2] : "";
  if (how != "destroy" && how != "disconnect" && how != "no-property") {
    std::fprintf(stderr, "usage: %s CLIPBOARD|PRIMARY destroy|disconnect|no-property\n", argv[0]);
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
  if (how == "no-property") {
    Ask(display, selection, None, reader);
    XEvent answer;
    do XNextEvent(display, &answer);
    while (answer.type != SelectionNotify);
    return XCloseDisplay(display), 0;
  }
  XGrabServer(display);
  Ask(display, selection, XInternAtom(display, "SELECTION_READER_PROBE", False), reader);
  if (how == "destroy") {
    XDestroyWindow(display, reader);
    XUngrabServer(display);
    XSync(display, False);
  }
  // Closing ends the grab and frees the window in one step of the server.
  XCloseDisplay(display);
  return 0;
}
