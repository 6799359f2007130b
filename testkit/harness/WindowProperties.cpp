/*
 * Copies window properties and atom names out of Xlib into standard containers. Each reader sets a
 * trap first, so a request on a vanished window leaves the result empty, and frees Xlib's buffer
 * once the copy is made.
 */
#include "testkit/harness/WindowProperties.h"

#include "testkit/harness/XErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace guitest {

namespace {

std::string utf8Name(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    XErrorTrap trap(display);
    // The length is counted in 32-bit units, so 4096 allows up to 16384 bytes of name; anything
    // beyond that is left unread.
    if (XGetWindowProperty(display, window, netWmName, 0, 4096, False, utf8, &actualType, &format, &count, &after,
                           &data) == Success &&
        actualType == utf8 && format == 8 && data) {
        name.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    return name;
}

std::string wmName(Display* display, Window window) {
    XTextProperty text{};
    std::string name;
    XErrorTrap trap(display);
    // Only 8-bit text is accepted, and its bytes are copied without converting their encoding.
    if (XGetWMName(display, window, &text) && text.value && text.format == 8) {
        name.assign(reinterpret_cast<const char*>(text.value), text.nitems);
    }
    if (text.value) XFree(text.value);
    return name;
}

}  // namespace

std::string windowCaption(Display* display, Window window) {
    std::string name = utf8Name(display, window);
    // WM_NAME is requested only when the first lookup gave nothing.
    return name.empty() ? wmName(display, window) : name;
}

std::vector<unsigned long> windowProperty32(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    XErrorTrap trap(display);
    // Reads at most 1024 items. If the property has another type, the call still succeeds but
    // delivers no items, hence the check of actualType.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        actualType == type && format == 32 && data) {
        // Xlib hands 32-bit items back as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

std::string atomName(Display* display, Atom atom) {
    XErrorTrap trap(display);
    // Yields null for an atom the server does not know, which becomes an empty string.
    char* name = XGetAtomName(display, atom);
    std::string result = name ? name : "";
    if (name) XFree(name);
    return result;
}

}  // namespace guitest
