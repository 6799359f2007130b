#include "platform/SpinEdit.h"

#include <FL/Fl.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Repeat_Button.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/EventHandler.h"
#include "platform/FltkSupport.h"
#include "platform/PropertyReader.h"
#include "platform/StoredLayout.h"

namespace {

constexpr int kTextPixels = 12;

// The field keeps the keys that edit a number; every other key goes on to the
// form's keys, as over any other control. While a value is being typed (from
// its first character until Return or Escape) every printable key stays here:
// one that cannot be part of a number is refused with a beep, so that a typed
// " 14 " or "inf" never reaches the form's keys. Outside typing, the control's
// KeysOutsideTyping go on to the form; every other printable key begins typing.
class TNumberInput : public Fl_Float_Input {
 public:
  explicit TNumberInput(TSpinEdit& control) : Fl_Float_Input(0, 0, 0, 0), control_(control) {}
  int handle(int event) override {
    if (event == FL_FOCUS || event == FL_PUSH || event == FL_RELEASE) return HandleFocusing(event);
    if (event != FL_KEYDOWN) return Fl_Float_Input::handle(event);
    const int key = Fl::event_key();
    if (key == FL_Enter || key == FL_KP_Enter) typing_ = false;
    if (key == FL_Escape && typing_) return control_.SetValue(control_.GetValue()), 1;  // shows it, ends typing
    if (IsPrintable()) {
      if (!typing_ && IsKeyOutsideTyping()) return 0;
      typing_ = true;
      if (!EditsNumber()) return fl_beep(FL_BEEP_ERROR), 1;
    }
    if (!EditsNumber()) return 0;
    return Fl_Float_Input::handle(event);
  }
  // The value shown afresh (confirmed, stepped or set): typing is over.
  void StopTyping() { typing_ = false; }

 private:
  // The field takes the focus with its whole text selected, by Tab or by a
  // click, so that a number typed then replaces the one shown. A click places
  // the cursor where it lands, so the text is selected once the click is over;
  // a drag on that first press selects as it always does. Text being typed
  // keeps its cursor when the field comes back to the focus.
  int HandleFocusing(int event) {
    if (event == FL_PUSH) selectOnRelease_ = Fl::focus() != this && Fl::event_button() == FL_LEFT_MOUSE;
    const int handled = Fl_Float_Input::handle(event);
    const bool clicked = event == FL_RELEASE && selectOnRelease_ && Fl::event_is_click();
    if (event == FL_RELEASE) selectOnRelease_ = false;
    if ((event == FL_FOCUS || clicked) && !typing_) position(size(), 0);
    return handled;
  }

  static bool IsPrintable() {
    const char* text = Fl::event_text();
    return !Fl::event_state(FL_CTRL | FL_ALT) && Fl::event_length() > 0 &&
           static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7f;
  }
  bool IsKeyOutsideTyping() const {
    return Fl::event_length() == 1 && control_.KeysOutsideTyping.find(Fl::event_text()[0]) != AnsiString::npos;
  }

  static bool EditsNumber() {
    const int key = Fl::event_key();
    if (Fl::event_state(FL_CTRL | FL_ALT))
      return !Fl::event_state(FL_ALT) && (key == 'a' || key == 'v' || key == 'x' || key == 'z');
    if ((key >= '0' && key <= '9') || (key >= FL_KP + '0' && key <= FL_KP + '9')) return true;
    switch (key) {
      case '.':
      case '-':
      case '+':
      case '=':
      case 'e':
      case FL_KP + '.':
      case FL_KP + '-':
      case FL_KP + '+':
      case FL_BackSpace:
      case FL_Delete:
      case FL_Left:
      case FL_Right:
      case FL_Home:
      case FL_End:
      case FL_Enter:
      case FL_KP_Enter: return true;
      default: return false;
    }
  }

  TSpinEdit& control_;
  bool typing_ = false;
  bool selectOnRelease_ = false;  // the press gave the field the focus
};

// An edit field with two arrow buttons on its right, in one group. FLTK's own
// spinner wraps around at its ends and takes any typed number; here the
// arrows, keys and typed text all go through the control, which keeps its
// own steps and bounds.
class TSpinWidget : public Fl_Group {
 public:
  explicit TSpinWidget(TSpinEdit& control)
      : Fl_Group(0, 0, 0, 0), control_(control), input_(control), up_(0, 0, 0, 0, "@-28>"), down_(0, 0, 0, 0, "@-22>") {
    end();
    input_.when(FL_WHEN_ENTER_KEY_ALWAYS);
    input_.callback(Typed, this);
    up_.callback(Up, this);
    down_.callback(Down, this);
    for (Fl_Widget* button : {static_cast<Fl_Widget*>(&up_), static_cast<Fl_Widget*>(&down_)}) {
      button->color(ToFlColor(clBtnFace));
      button->labelcolor(FL_BLACK);
      button->clear_visible_focus();
    }
  }
  // The parts are members, not the group's to delete.
  ~TSpinWidget() override {
    remove(input_);
    remove(up_);
    remove(down_);
  }
  void ShowText(const char* text) {
    input_.value(text);
    input_.StopTyping();
  }
  const char* Text() const { return input_.value(); }
  void TextSize(int size) { input_.textsize(size); }

  void resize(int x, int y, int w, int h) override {
    Fl_Widget::resize(x, y, w, h);
    const int buttons = h / 2 + 4;
    input_.resize(x, y, w - buttons, h);
    up_.resize(x + w - buttons, y, buttons, h / 2);
    down_.resize(x + w - buttons, y + h / 2, buttons, h - h / 2);
  }

  int handle(int event) override {
    if ((event == FL_KEYDOWN || event == FL_SHORTCUT) && !Fl::event_state(FL_CTRL | FL_ALT)) {
      if (Fl::event_key() == FL_Up) return control_.StepBy(control_.Increment), 1;
      if (Fl::event_key() == FL_Down) return control_.StepBy(-control_.Increment), 1;
    }
    if (event == FL_FOCUS) return input_.take_focus();
    return Fl_Group::handle(event);
  }

 private:
  static void Typed(Fl_Widget*, void* self) {
    auto* widget = static_cast<TSpinWidget*>(self);
    widget->control_.TakeText(widget->Text());
  }
  static void Up(Fl_Widget*, void* self) {
    TSpinEdit& control = static_cast<TSpinWidget*>(self)->control_;
    control.StepBy(control.Increment);
  }
  static void Down(Fl_Widget*, void* self) {
    TSpinEdit& control = static_cast<TSpinWidget*>(self)->control_;
    control.StepBy(-control.Increment);
  }
  TSpinEdit& control_;
  TNumberInput input_;
  Fl_Repeat_Button up_, down_;
};

}  // namespace

TSpinEdit::TSpinEdit(TComponent* AOwner) : TControl(AOwner) {
  Attach(new TSpinWidget(*this));
  ScaleChanged();
}

void TSpinEdit::SetValue(double value) {
  double next = std::clamp(value, MinValue, MaxValue);
  if (Increment > 0) next = std::min(MaxValue, MinValue + std::round((next - MinValue) / Increment) * Increment);
  const bool changed = next != value_;
  value_ = next;
  ShowValue();
  if (changed && !Loading()) RunHandler(OnChange, this);
}

// A text that is no number leaves the value as it was and shows it again.
void TSpinEdit::TakeText(const AnsiString& text) {
  char* end = nullptr;
  const double typed = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(typed)) return ShowValue();
  SetValue(typed);
  if (OnTyped) OnTyped(typed);
}

AnsiString TSpinEdit::Text() const { return static_cast<TSpinWidget*>(Widget())->Text(); }

void TSpinEdit::ShowValue() {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", Decimals, value_);
  static_cast<TSpinWidget*>(Widget())->ShowText(text);
}

void TSpinEdit::ScaleChanged() {
  static_cast<TSpinWidget*>(Widget())->TextSize(kTextPixels * Scale());
  BoundsChanged();
}

bool TSpinEdit::ReadProperty(const TStoredProperty& p, TPropertyReader& reader) {
  if (p.name == "MinValue") MinValue = reader.Integer(p.value);
  else if (p.name == "MaxValue") MaxValue = reader.Integer(p.value);
  else if (p.name == "Value") Value = reader.Integer(p.value);
  else if (p.name == "TabOrder") TabOrder = reader.Integer(p.value);
  else if (p.name == "OnChange") OnChange = reader.Event(p.value);
  else return TControl::ReadProperty(p, reader);
  return true;
}
