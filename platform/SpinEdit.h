#pragma once
// The spin field: a number in an edit field with up and down arrows beside it.
// Up and Down (and the arrows) move it by Increment; a number typed into the
// field and confirmed with Return sets it. The value always stays within
// MinValue ... MaxValue on the grid of Increment steps from MinValue; OnTyped
// tells the form the number as typed, so that it can say when it was rounded
// or clamped. The field takes the focus with its text selected (by Tab, a
// click or the form's first focus), so that a number typed replaces the one shown.
//
// While a value is being typed, from its first character until Return or
// Escape (which shows the value again), every printable key goes to the
// field, and one that cannot be part of a number is refused there. Outside
// typing the keys in KeysOutsideTyping go on to the form's keys, and any other
// printable key begins typing.

#include <functional>

#include "platform/Controls.h"

class TSpinEdit : public TControl {
 public:
  explicit TSpinEdit(TComponent* AOwner);
  static const char* ClassName() { return "TSpinEdit"; }

  double GetValue() const { return value_; }
  // Clamps and rounds to the nearest step; OnChange runs only when the value changed.
  void SetValue(double value);
  Property<&TSpinEdit::GetValue, &TSpinEdit::SetValue> Value{this};

  double MinValue = 0;
  double MaxValue = 100;
  double Increment = 1;
  // Digits shown after the decimal point.
  int Decimals = 0;
  int TabOrder = 0;
  // Printable keys the form acts on while no value is being typed ("cCnN ").
  AnsiString KeysOutsideTyping;
  TNotifyEvent OnChange;
  // Told of every typed number taken, after OnChange: the number as typed,
  // which differs from Value when it was rounded to a step or clamped.
  std::function<void(double typed)> OnTyped;

  // Moves the value by `amount`, staying within the bounds.
  void StepBy(double amount) { SetValue(value_ + amount); }
  int FocusOrder() const override { return TabOrder; }
  void ScaleChanged() override;

  bool ReadProperty(const TStoredProperty& property, TPropertyReader& reader) override;
  // Platform side: the text the field shows, and a typed text taken as if Return followed it.
  AnsiString Text() const;
  void TakeText(const AnsiString& text);

 private:
  void ShowValue();
  double value_ = 0;
};
