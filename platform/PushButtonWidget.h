#pragma once
// Platform-internal: the native widget of TButton, a desktop push button.
// Only the left mouse button presses it, and a press clicks only when released
// over the button; space held while it has the focus shows it pressed and
// clicks once, on release (key repeat does not click again). The accelerator
// key of its caption clicks at once, repeats included.

#include <FL/Fl_Button.H>

class TPushButtonWidget : public Fl_Button {
 public:
  TPushButtonWidget();
  int handle(int event) override;

 private:
  int HandleMouse(int event);
  int HandleSpace(int event);
  // Shows the button pressed or released.
  void ShowPressed(bool pressed);
  void Release();

  bool mouseDown_ = false;
  bool spaceDown_ = false;
};
