#pragma once
// Visual controls placed on a form: the base with position and size, labels
// that size themselves to their caption, and the push button.

#include "platform/ControlContainer.h"
#include "platform/Graphics.h"

class Fl_Widget;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  int GetLeft() const { return left_; }
  void SetLeft(int value);
  int GetTop() const { return top_; }
  void SetTop(int value);
  int GetWidth() const { return width_; }
  void SetWidth(int value);
  int GetHeight() const { return height_; }
  void SetHeight(int value);

  Property<&TControl::GetLeft, &TControl::SetLeft> Left{this};
  Property<&TControl::GetTop, &TControl::SetTop> Top{this};
  Property<&TControl::GetWidth, &TControl::SetWidth> Width{this};
  Property<&TControl::GetHeight, &TControl::SetHeight> Height{this};

  // A disabled control is drawn greyed and takes no input: no clicks, keys or focus.
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool value);
  Property<&TControl::GetEnabled, &TControl::SetEnabled> Enabled{this};

  // Puts the control on a form's client area (or another container's).
  void SetParent(TControlContainer* parent);
  // The parent's display scale: the widget is this many times the control's size.
  int Scale() const;
  // Shows the control at its form's new scale.
  virtual void ScaleChanged() { BoundsChanged(); }

  bool ReadProperty(const TStoredProperty& property, TPropertyReader& reader) override;

  // Where the control stands in the keyboard focus order; -1 for a control
  // that never takes the focus.
  virtual int FocusOrder() const { return -1; }
  // Gives the control the keyboard focus.
  void Focus();
  // Whether the keyboard focus is in the control.
  bool Focused() const;

 protected:
  // Each control kind makes the native widget that shows it.
  void Attach(Fl_Widget* widget);
  Fl_Widget* Widget() const { return widget_; }
  virtual void BoundsChanged();

 private:
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  Fl_Widget* widget_ = nullptr;
  TControlContainer* parent_ = nullptr;
};

// A control that shows text in its own font.
class TCaptionControl : public TControl {
 public:
  explicit TCaptionControl(TComponent* AOwner);
  ~TCaptionControl() override;

  const AnsiString& GetCaption() const { return caption_; }
  void SetCaption(const AnsiString& value);
  Property<&TCaptionControl::GetCaption, &TCaptionControl::SetCaption> Caption{this};

  TFont* const Font;
  bool ParentFont = true;
  // Takes over the form's font while ParentFont is set.
  void ParentFontChanged(const TFont& parentFont);
  // Call after changing Font's fields (applied once loading ends).
  void FontChanged();

  bool ReadProperty(const TStoredProperty& property, TPropertyReader& reader) override;
  void ScaleChanged() override;

 protected:
  // Shows the caption; not while loading.
  void CaptionChanged();
  virtual void ShowCaption();
  void Loaded() override { FontChanged(); }

 private:
  AnsiString caption_;
  AnsiString utf8_;
};

class TLabel : public TCaptionControl {
 public:
  explicit TLabel(TComponent* AOwner);
  static const char* ClassName() { return "TLabel"; }

  bool AutoSize = true;

 protected:
  void ShowCaption() override;
  void BoundsChanged() override;

 private:
  void AdjustSize();
};

class TButton : public TCaptionControl {
 public:
  explicit TButton(TComponent* AOwner);
  static const char* ClassName() { return "TButton"; }

  TNotifyEvent OnClick;
  int TabOrder = 0;
  // Runs OnClick as a press of the button would.
  void Click();
  int FocusOrder() const override;

  bool ReadProperty(const TStoredProperty& property, TPropertyReader& reader) override;
};
