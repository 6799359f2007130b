// ClientWindow: state read through Xlib.
#include "testkit/harness/ClientWindow.h"

#include "testkit/harness/HarnessError.h"
#include "testkit/harness/WindowProperties.h"
#include "testkit/harness/XErrorTrap.h"
#include "testkit/harness/XServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace guitest {

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << rect.width << " x " << rect.height << " at (" << rect.x << ", " << rect.y << ')';
}

std::ostream& operator<<(std::ostream& out, const Size& size) { return out << size.width << " x " << size.height; }

// Keeps a pointer to the server, which must outlive this object. The id is not checked here; the
// window may already be gone.
ClientWindow::ClientWindow(const XServer& server, WindowId id)
    : server_(&server), display_(server.display()), id_(id) {}

std::string ClientWindow::idText() const { return std::to_string(id_); }

Millis ClientWindow::orDefault(std::optional<Millis> timeout) const { return timeout.value_or(server_->timeout()); }

// A destroyed window makes the server answer with a BadWindow error, on which Xlib's default
// handler ends the process; hence the trap around this and similar requests.
bool ClientWindow::exists() const {
    XWindowAttributes attributes;
    XErrorTrap trap(display_);
    return XGetWindowAttributes(display_, id_, &attributes) != 0;
}

std::string ClientWindow::caption() const { return windowCaption(display_, id_); }

Rect ClientWindow::geometry() const {
    XWindowAttributes attributes;
    int rootX = 0, rootY = 0;
    Window child = 0;
    XErrorTrap trap(display_);
    // The position in the attributes is relative to the parent, which under a window manager may
    // be a frame. Translating the client's own (0, 0) to the root gives the true screen position,
    // while width and height come from the attributes.
    if (!XGetWindowAttributes(display_, id_, &attributes) ||
        !XTranslateCoordinates(display_, id_, attributes.root, 0, 0, &rootX, &rootY, &child)) {
        throw HarnessError("geometry of window " + idText() + ": the window is gone");
    }
    return {rootX, rootY, attributes.width, attributes.height};
}

MapState ClientWindow::mapState() const {
    XWindowAttributes attributes;
    XErrorTrap trap(display_);
    // A window that is gone counts as unmapped rather than as an error, so polling callers can
    // keep asking.
    if (!XGetWindowAttributes(display_, id_, &attributes)) return MapState::Unmapped;
    switch (attributes.map_state) {
        case IsViewable: return MapState::Viewable;
        case IsUnviewable: return MapState::Unviewable;
        default: return MapState::Unmapped;
    }
}

// A limit is copied only if its flag is set, because the fields of an unset limit carry no
// meaning. With no hints at all, both limits stay empty.
SizeHints ClientWindow::sizeHints() const {
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    SizeHints result;
    {
        XErrorTrap trap(display_);
        if (XGetWMNormalHints(display_, id_, hints, &supplied)) {
            if (hints->flags & PMinSize) result.min = Size{hints->min_width, hints->min_height};
            if (hints->flags & PMaxSize) result.max = Size{hints->max_width, hints->max_height};
        }
    }
    XFree(hints);
    return result;
}

namespace {

// The property holds atoms, which are numbers; each is turned into its name, in the order of the
// property.
std::vector<std::string> atomListProperty(Display* display, Window window, const char* property) {
    std::vector<std::string> names;
    for (unsigned long atom : windowProperty32(display, window, XInternAtom(display, property, False), XA_ATOM)) {
        names.push_back(atomName(display, Atom(atom)));
    }
    return names;
}

}  // namespace

std::vector<std::string> ClientWindow::allowedActions() const {
    return atomListProperty(display_, id_, "_NET_WM_ALLOWED_ACTIONS");
}

std::vector<std::string> ClientWindow::netWmState() const { return atomListProperty(display_, id_, "_NET_WM_STATE"); }

bool ClientWindow::isIconic() const {
    // The WM_STATE property has a type of the same name, so this atom serves as both property and
    // type below. Its first value is the state, and a window without the property counts as not
    // iconic.
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    const auto state = windowProperty32(display_, id_, wmState, wmState);
    return !state.empty() && state.front() == IconicState;
}

// Compares with this exact window, so focus on one of its child windows gives false.
bool ClientWindow::hasFocus() const {
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(display_, &focused, &revertTo);
    return focused == id_;
}

// Since mapState reports a destroyed window as unmapped, waiting for one runs until the timeout.
void ClientWindow::waitUntilViewable(std::optional<Millis> timeout) const {
    waitUntil("window " + idText() + " to be viewable", orDefault(timeout),
              [this] { return mapState() == MapState::Viewable; });
}

void ClientWindow::waitUntilGone(std::optional<Millis> timeout) const {
    waitUntil("window " + idText() + " to be destroyed", orDefault(timeout), [this] { return !exists(); });
}

}  // namespace guitest
