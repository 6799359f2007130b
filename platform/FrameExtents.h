#pragma once
// Platform-internal: the frame a window manager draws around a top-level
// window (title bar and borders), as it reports it in _NET_FRAME_EXTENTS, and
// keeping a placed window's whole frame on the screen's work area once the
// window manager has reported it.

#include <memory>

class Fl_Window;

struct TFrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct TPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where a client area placed at `client` goes so that its frame lies on
// `workArea`: moved as little as it takes, and when the frame is larger than
// the area, its top-left corner (the title bar) kept on it.
TPlace FrameOnArea(TPlace client, TFrameExtents frame, TPlace workArea);

// The frame `window` has: as its window manager reports it, waited for a
// moment when a window manager runs and has not reported it yet; a generous
// guess of a title bar and borders when it still has not; none without a
// window manager.
TFrameExtents LikelyFrameExtents(Fl_Window& window);

// Watches one shown window until its window manager reports the frame, then
// moves it by FrameOnArea within the work area of screen 0 (nothing when it
// fits already, or when no window manager reports a frame).
class TFrameKeeper {
 public:
  explicit TFrameKeeper(Fl_Window& window);
  ~TFrameKeeper();
  TFrameKeeper(const TFrameKeeper&) = delete;
  TFrameKeeper& operator=(const TFrameKeeper&) = delete;

 private:
  // FLTK's hook for every X event, installed while any keeper waits.
  static int Watch(void* event, void* data);
  // True once the extents have been seen and acted on.
  bool TryKeep();
  void StopWatching();

  Fl_Window& window_;
  TPlace placed_;
};
