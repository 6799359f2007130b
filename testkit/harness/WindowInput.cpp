// ClientWindow: input through xdotool, and the actions a window manager offers.
#include "testkit/harness/ClientWindow.h"

#include "testkit/harness/HarnessError.h"
#include "testkit/harness/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace guitest {

void ClientWindow::xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), "xdotool");
    server_->runTool(args);
}

void ClientWindow::focus() const { xdotool({"windowfocus", "--sync", idText()}); }

void ClientWindow::moveMouse(int x, int y) const {
    xdotool({"mousemove", "--window", idText(), std::to_string(x), std::to_string(y)});
}

void ClientWindow::click(int x, int y, int button) const {
    xdotool({"mousemove", "--window", idText(), std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void ClientWindow::key(const std::string& chord) const { xdotool({"key", chord}); }

// "--" ends the options, so that a text may begin with a minus sign.
void ClientWindow::type(const std::string& text) const { xdotool({"type", "--delay", "12", "--", text}); }

namespace {

void sendClientMessage(Display* display, Window target, long eventMask, Window about, Atom type, long data0,
                       long data1) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = data0;
    event.xclient.data.l[1] = data1;
    XSendEvent(display, target, False, eventMask, &event);
    XFlush(display);
}

}  // namespace

void ClientWindow::close() const {
    if (server_->hasWindowManager()) {
        // As a pager or task bar asks it; source indication 2 means a direct user action.
        sendClientMessage(display_, DefaultRootWindow(display_), SubstructureRedirectMask | SubstructureNotifyMask, id_,
                          XInternAtom(display_, "_NET_CLOSE_WINDOW", False), CurrentTime, 2);
    } else {
        sendClientMessage(display_, id_, NoEventMask, id_, XInternAtom(display_, "WM_PROTOCOLS", False),
                          long(XInternAtom(display_, "WM_DELETE_WINDOW", False)), CurrentTime);
    }
}

void ClientWindow::minimize() const {
    // Without a window manager nobody answers the iconify request (and xdotool's --sync would hang).
    if (!server_->hasWindowManager()) throw HarnessError("minimising needs a window manager (XServer::Options)");
    xdotool({"windowminimize", idText()});
    waitUntil("window " + idText() + " to be minimised", orDefault(std::nullopt), [this] { return isIconic(); });
}

void ClientWindow::restore() const {
    if (server_->hasWindowManager()) xdotool({"windowactivate", idText()});
    else xdotool({"windowmap", idText()});
    waitUntilViewable();
}

void ClientWindow::requestResize(int width, int height) const {
    XResizeWindow(display_, id_, unsigned(width), unsigned(height));
    XFlush(display_);
}

}  // namespace guitest
