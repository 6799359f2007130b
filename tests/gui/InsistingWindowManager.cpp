/*
 * Holds the window manager's role on a display from construction to destruction: the constructor
 * claims it, then starts a thread that answers map and configure requests. From then on only that
 * thread uses the connection, until the destructor has joined it. The request counter and the stop
 * flag are atomics because the owner's thread shares them.
 */
#include "tests/gui/InsistingWindowManager.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <stdexcept>

struct InsistingWindowManager::Connection {
  Display* display = nullptr;
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

namespace {

bool redirectRefused = false;
int NoteRedirectRefused(Display*, XErrorEvent*) {
  redirectRefused = true;
  return 0;
}

}  // namespace

InsistingWindowManager::InsistingWindowManager(const std::string& displayName, int width, int height)
    : connection_(std::make_unique<Connection>()), width_(width), height_(height) {
  connection_->display = XOpenDisplay(displayName.c_str());
  Display* display = connection_->display;
  if (!display) throw std::runtime_error("stand-in window manager: cannot open " + displayName);
  redirectRefused = false;
  auto previous = XSetErrorHandler(NoteRedirectRefused);
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
  // A refused selection comes back later as an X error, so the round trip must end before the old
  // handler returns and the flag is read.
  XSync(display, False);
  XSetErrorHandler(previous);
  if (redirectRefused) throw std::runtime_error("stand-in window manager: another one runs");
  thread_ = std::thread([this] { Run(); });
}

InsistingWindowManager::~InsistingWindowManager() {
  // Joining here, before the members are destroyed, keeps the connection open for as long as Run()
  // uses it.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void InsistingWindowManager::Run() {
  Display* display = connection_->display;
  pollfd wake{ConnectionNumber(display), POLLIN, 0};
  while (!stop_) {
    if (XPending(display) == 0) {
      // The 10 ms limit lets the loop notice stop_ even when no event arrives.
      poll(&wake, 1, 10);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapRequest) {
      XResizeWindow(display, event.xmaprequest.window, unsigned(width_), unsigned(height_));
      XMapWindow(display, event.xmaprequest.window);
    } else if (event.type == ConfigureRequest) {
      const XConfigureRequestEvent& request = event.xconfigurerequest;
      if (request.value_mask & (CWWidth | CWHeight)) ++sizeRequests_;
      XWindowChanges changes{};
      changes.x = request.x;
      changes.y = request.y;
      changes.width = width_;
      changes.height = height_;
      // Position bits pass through only when requested, but both size bits are always set: a
      // request that only moves the window still gets width_ x height_.
      XConfigureWindow(display, request.window, (request.value_mask & (CWX | CWY)) | CWWidth | CWHeight, &changes);
    }
    XFlush(display);
  }
}
