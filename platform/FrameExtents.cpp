#include "platform/FrameExtents.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Along one axis: the client's start moved so that [start - before, start +
// size + after) lies in [areaStart, areaStart + areaSize), the start of the
// frame winning when both cannot.
int FitAxis(int start, int size, int before, int after, int areaStart, int areaSize) {
  start = std::min(start, areaStart + areaSize - after - size);
  return std::max(start, areaStart + before);
}

Atom FrameExtentsAtom() {
  static const Atom atom = XInternAtom(fl_display, "_NET_FRAME_EXTENTS", False);
  return atom;
}

std::optional<TFrameExtents> ReportedExtents(Window xid) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(fl_display, xid, FrameExtentsAtom(), 0, 4, False, XA_CARDINAL, &type, &format,
                                        &count, &remaining, &data);
  std::optional<TFrameExtents> extents;
  if (status == Success && type == XA_CARDINAL && format == 32 && count == 4) {
    const auto* values = reinterpret_cast<const long*>(data);  // format 32 comes as longs
    extents = TFrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                            static_cast<int>(values[3])};
  }
  if (data) XFree(data);
  return extents;
}

// A window manager that follows the desktop conventions names its check window on the root.
bool WindowManagerRuns() {
  static const Atom check = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &remaining, &data);
  if (data) XFree(data);
  return status == Success && type == XA_WINDOW && count == 1;
}

// The keepers still waiting for their window's frame. Never destroyed: forms
// (and their keepers) may outlive the function statics at exit.
std::vector<TFrameKeeper*>& Waiting() {
  static auto* keepers = new std::vector<TFrameKeeper*>;
  return *keepers;
}

}  // namespace

TPlace FrameOnArea(TPlace client, TFrameExtents frame, TPlace workArea) {
  client.x = FitAxis(client.x, client.width, frame.left, frame.right, workArea.x, workArea.width);
  client.y = FitAxis(client.y, client.height, frame.top, frame.bottom, workArea.y, workArea.height);
  return client;
}

TFrameExtents LikelyFrameExtents(Fl_Window& window) {
  if (!WindowManagerRuns()) return {};
  // Once a window manager has let the wait pass unreported, it is not waited for again.
  static bool reportsLate = false;
  if (window.shown() && !reportsLate) {
    // The window manager frames a window just shown on its own time: the
    // server has its report whether or not this program reads its events.
    XFlush(fl_display);
    constexpr auto kPatience = std::chrono::seconds(1);
    const auto end = std::chrono::steady_clock::now() + kPatience;
    do {
      if (const std::optional<TFrameExtents> reported = ReportedExtents(fl_xid(&window))) return *reported;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    reportsLate = true;
  } else if (window.shown()) {
    if (const std::optional<TFrameExtents> reported = ReportedExtents(fl_xid(&window))) return *reported;
  }
  return {.left = 6, .right = 6, .top = 36, .bottom = 6};
}

TFrameKeeper::TFrameKeeper(Fl_Window& window)
    : window_(window), placed_{window.x(), window.y(), window.w(), window.h()} {
  if (!window.shown()) return;
  // Told when the window manager sets the property, whenever that is.
  const Window xid = fl_xid(&window);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(fl_display, xid, &attributes))
    XSelectInput(fl_display, xid, attributes.your_event_mask | PropertyChangeMask);
  if (TryKeep()) return;
  if (Waiting().empty()) Fl::add_system_handler(Watch, nullptr);
  Waiting().push_back(this);
}

TFrameKeeper::~TFrameKeeper() { StopWatching(); }

void TFrameKeeper::StopWatching() {
  auto& waiting = Waiting();
  const auto found = std::find(waiting.begin(), waiting.end(), this);
  if (found == waiting.end()) return;
  waiting.erase(found);
  if (waiting.empty()) Fl::remove_system_handler(Watch);
}

int TFrameKeeper::Watch(void* event, void*) {
  const auto* x = static_cast<const XEvent*>(event);
  if (x->type != PropertyNotify || x->xproperty.atom != FrameExtentsAtom()) return 0;
  // A copy: a keeper that is done leaves the list.
  for (TFrameKeeper* keeper : std::vector<TFrameKeeper*>(Waiting()))
    if (keeper->window_.shown() && x->xproperty.window == fl_xid(&keeper->window_) && keeper->TryKeep())
      keeper->StopWatching();
  return 0;  // FLTK still sees the event
}

bool TFrameKeeper::TryKeep() {
  const std::optional<TFrameExtents> extents = ReportedExtents(fl_xid(&window_));
  if (!extents) return false;
  int ax, ay, aw, ah;
  Fl::screen_work_area(ax, ay, aw, ah, 0);
  const TPlace kept = FrameOnArea(placed_, *extents, {ax, ay, aw, ah});
  if (kept.x != placed_.x || kept.y != placed_.y) window_.position(kept.x, kept.y);
  return true;
}
