#include "platform/FormWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>

#include "platform/FormSurface.h"

TFormWindow::TFormWindow() : Fl_Double_Window(0, 0, 1, 1) {
  end();
  callback(Closing);
}

TFormWindow::~TFormWindow() { Fl::remove_timeout(AskForKeptSize, this); }

// Escape must not close the window; the window manager's close does.
void TFormWindow::Closing(Fl_Widget* window, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  window->hide();
}

void TFormWindow::SetSize(int width, int height) {
  ownChange_ = true;
  size(width, height);
  ownChange_ = false;
}

void TFormWindow::KeepSize(int width, int height) {
  kept_ = TSize{width, height};
  size_range(width, height, width, height);
  resizable(nullptr);
}

void TFormWindow::resize(int x, int y, int width, int height) {
  const bool sizeChanged = width != w() || height != h();
  Fl_Double_Window::resize(x, y, width, height);
  if (!sizeChanged || ownChange_ || !kept_ || !shown()) return;
  const TSize now{width, height};
  if (now == *kept_) {
    answered_.reset();
    return;
  }
  // A window manager that answers the request with a size of its own keeps
  // that size: asking again would only start a tug of war.
  if (answered_ == now) return;
  answered_ = now;
  Fl::remove_timeout(AskForKeptSize, this);
  Fl::add_timeout(0.0, AskForKeptSize, this);
}

// A request to the window manager, as the size hints ask: the window's size
// here changes only when the window manager's answer arrives.
void TFormWindow::AskForKeptSize(void* data) {
  auto* window = static_cast<TFormWindow*>(data);
  if (!window->shown() || !window->kept_) return;
  XResizeWindow(fl_display, fl_xid(window), static_cast<unsigned>(window->kept_->first),
                static_cast<unsigned>(window->kept_->second));
  XFlush(fl_display);
}

void TFormWindow::PaintOutsideSurface() {
  const int width = surface_->Width(), height = surface_->Height();
  fl_color(color());
  if (w() > width) fl_rectf(width, 0, w() - width, h());
  if (h() > height) fl_rectf(0, height, std::min(w(), width), h() - height);
}

void TFormWindow::draw() {
  if (damage() & ~FL_DAMAGE_CHILD) {
    if (surface_) {
      PaintOutsideSurface();
      surface_->Paint();
    } else {
      fl_color(color());
      fl_rectf(0, 0, w(), h());
    }
  }
  draw_children();
}
