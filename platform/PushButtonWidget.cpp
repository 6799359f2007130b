#include "platform/PushButtonWidget.h"

#include <FL/Fl.H>

TPushButtonWidget::TPushButtonWidget() : Fl_Button(0, 0, 0, 0) {}

void TPushButtonWidget::ShowPressed(bool pressed) {
  if (value() != (pressed ? 1 : 0)) value(pressed ? 1 : 0);
}

void TPushButtonWidget::Release() {
  mouseDown_ = spaceDown_ = false;
  ShowPressed(false);
}

int TPushButtonWidget::HandleMouse(int event) {
  if (event == FL_PUSH) {
    // Other mouse buttons are taken in too, so that they press nothing else.
    if (Fl::event_button() != FL_LEFT_MOUSE || spaceDown_) return 1;
    take_focus();
    mouseDown_ = true;
    ShowPressed(true);
    return 1;
  }
  if (!mouseDown_) return 1;
  if (event == FL_DRAG) {
    ShowPressed(Fl::event_inside(this));
    return 1;
  }
  // FL_RELEASE: a release of another mouse button leaves the press going.
  if (Fl::event_button() != FL_LEFT_MOUSE) return 1;
  const bool over = Fl::event_inside(this);
  Release();
  if (over) do_callback();
  return 1;
}

int TPushButtonWidget::HandleSpace(int event) {
  if (event == FL_KEYBOARD) {
    if (Fl::focus() != this || Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) return 0;
    // A repeat of a key held down changes nothing.
    if (!spaceDown_ && !mouseDown_) {
      spaceDown_ = true;
      ShowPressed(true);
    }
    return 1;
  }
  // FL_KEYUP: the release that key repeat sends while the key is still down is no release.
  if (!spaceDown_) return 0;
  if (Fl::get_key(' ')) return 1;
  Release();
  do_callback();
  return 1;
}

int TPushButtonWidget::handle(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_DRAG:
    case FL_RELEASE: return HandleMouse(event);
    case FL_KEYBOARD:
    case FL_KEYUP:
      if (Fl::event_key() == ' ') return HandleSpace(event);
      return event == FL_KEYUP ? 0 : Fl_Button::handle(event);
    case FL_UNFOCUS:
      if (spaceDown_) Release();
      return Fl_Button::handle(event);
    case FL_HIDE: Release(); return Fl_Button::handle(event);
    default: return Fl_Button::handle(event);
  }
}
