/*
 * Ties components to FLTK widgets: a control keeps its bounds, caption and font in unscaled form
 * and pushes them to its widget whenever one changes. Setters end in virtual notifications such as
 * BoundsChanged and CaptionChanged, which do nothing to a widget that is not attached yet. A label
 * adds measuring to that path, so its caption and font also decide its size. A button passes its
 * widget's callback on to OnClick.
 */
#include "platform/Controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

#include "platform/EventHandler.h"
#include "platform/FltkSupport.h"
#include "platform/GraphicsProperties.h"
#include "platform/PushButtonWidget.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  if (!widget_) return;
  // The control owns the widget, but an FLTK group deletes its children too, so it leaves the
  // group before it is deleted.
  if (widget_->parent()) widget_->parent()->remove(widget_);
  delete widget_;
}

// Called in the constructors of TLabel and TButton, where the virtual call reaches that class's
// version and not one of a class derived from it.
void TControl::Attach(Fl_Widget* widget) {
  widget_ = widget;
  BoundsChanged();
}

void TControl::SetEnabled(bool value) {
  enabled_ = value;
  if (!widget_) return;
  if (value) widget_->activate();
  else widget_->deactivate();
  widget_->redraw();
}

void TControl::Focus() {
  if (widget_) widget_->take_focus();
}

bool TControl::Focused() const { return widget_ && Fl::focus() && widget_->contains(Fl::focus()); }

void TControl::SetParent(TControlContainer* parent) {
  parent_ = parent;
  // The widget joins the group first, so that the resize below also redraws its new surroundings.
  if (widget_ && parent) parent->ClientGroup()->add(widget_);
  // A control put on a form that is already scaled (made after the form was shown) takes its scale now.
  ScaleChanged();
}

int TControl::Scale() const { return parent_ ? parent_->Scale() : 1; }

void TControl::SetLeft(int value) {
  left_ = value;
  BoundsChanged();
}
void TControl::SetTop(int value) {
  top_ = value;
  BoundsChanged();
}
void TControl::SetWidth(int value) {
  width_ = value;
  BoundsChanged();
}
void TControl::SetHeight(int value) {
  height_ = value;
  BoundsChanged();
}

void TControl::BoundsChanged() {
  if (!widget_) return;
  const int s = Scale();
  // The stored bounds stay unscaled: Left 10 at scale 2 puts the widget at 20, and Left still
  // reads 10.
  widget_->resize(s * left_, s * top_, s * width_, s * height_);
  // The group is redrawn because the area the widget has left needs painting as well.
  if (Fl_Group* group = widget_->parent()) group->redraw();
}

// A name not known here goes on to the base class, and ends at TComponent's false.
bool TControl::ReadProperty(const TStoredProperty& p, TPropertyReader& reader) {
  if (p.name == "Left") Left = reader.Integer(p.value);
  else if (p.name == "Top") Top = reader.Integer(p.value);
  else if (p.name == "Width") Width = reader.Integer(p.value);
  else if (p.name == "Height") Height = reader.Integer(p.value);
  else return TComponent::ReadProperty(p, reader);
  return true;
}

TCaptionControl::TCaptionControl(TComponent* AOwner) : TControl(AOwner), Font(new TFont) {}

// Each control has its own font; ParentFontChanged copies the parent's values into it and does not
// share the object.
TCaptionControl::~TCaptionControl() { delete Font; }

void TCaptionControl::SetCaption(const AnsiString& value) {
  caption_ = value;
  CaptionChanged();
}

void TCaptionControl::CaptionChanged() {
  if (!Loading() && Widget()) ShowCaption();
}

void TCaptionControl::ShowCaption() {
  // label() keeps the pointer without copying the text, so the UTF-8 form lives in a member as
  // long as the widget shows it.
  utf8_ = AnsiToUtf8(caption_);
  Widget()->label(utf8_.c_str());
  Widget()->redraw();
}

void TCaptionControl::FontChanged() {
  if (Loading()) return;
  if (Widget()) {
    Widget()->labelfont(FontFor(*Font));
    Widget()->labelsize(Font->PixelSize() * Scale());
    Widget()->labelcolor(ToFlColor(Font->Color));
  }
  // Comes after the widget has its new font, since showing a label's caption measures it with that
  // font.
  CaptionChanged();
}

void TCaptionControl::ScaleChanged() {
  // Font before bounds: a label's BoundsChanged measures at the widget's label size, which has to
  // be the new scale's.
  FontChanged();
  BoundsChanged();
}

void TCaptionControl::ParentFontChanged(const TFont& parentFont) {
  if (!ParentFont) return;
  Font->Assign(parentFont);
  FontChanged();
}

bool TCaptionControl::ReadProperty(const TStoredProperty& p, TPropertyReader& reader) {
  if (p.name == "Caption") {
    Caption = reader.String(p.value);
  } else if (p.name == "ParentFont") {
    ParentFont = reader.Boolean(p.value);
  } else if (ReadFontProperty(reader, *Font, p)) {
    // A stored font property detaches the control from its parent's font, or the next
    // ParentFontChanged would overwrite it.
    ParentFont = false;
    FontChanged();
  } else {
    return TControl::ReadProperty(p, reader);
  }
  return true;
}

namespace {

// Text on the parent's colour, its top-left corner at the widget's, with none
// of the margins FLTK's own label drawing adds.
class TLabelWidget : public Fl_Widget {
 public:
  TLabelWidget() : Fl_Widget(0, 0, 0, 0) { color(ToFlColor(clBtnFace)); }

 protected:
  void draw() override {
    fl_color(color());
    fl_rectf(x(), y(), w(), h());
    if (!label()) return;
    fl_push_clip(x(), y(), w(), h());
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    // fl_draw takes the baseline: with a height of 16 and a descent of 4 it lies 12 below the top
    // edge.
    fl_draw(label(), x(), y() + fl_height() - fl_descent());
    fl_pop_clip();
  }
  // Returning 0 declines every event, so a label takes no clicks or focus.
  int handle(int) override { return 0; }
};

}  // namespace

TLabel::TLabel(TComponent* AOwner) : TCaptionControl(AOwner) {
  Attach(new TLabelWidget);
  FontChanged();
}

void TLabel::ShowCaption() {
  TCaptionControl::ShowCaption();
  AdjustSize();
}

// The label's size is its caption's at the font's own pixel size, whatever
// the scale, so that a layout places it alike on every display.
void TLabel::AdjustSize() {
  if (!AutoSize || !Widget()) return;
  EnsureDisplay();
  fl_font(Widget()->labelfont(), Font->PixelSize());
  const char* text = Widget()->label() ? Widget()->label() : "";
  // Adding 0.5 rounds to the nearest pixel: 41.6 becomes 42.
  const int width = static_cast<int>(fl_width(text) + 0.5), height = fl_height();
  Width = width;
  Height = height;
}

// A scaled font is not exactly s times as wide: the widget grows to the
// caption's width at the scaled size, so no glyph is cut off.
void TLabel::BoundsChanged() {
  TCaptionControl::BoundsChanged();
  if (!AutoSize || !Widget() || Scale() == 1 || !Widget()->label()) return;
  EnsureDisplay();
  fl_font(Widget()->labelfont(), Widget()->labelsize());
  const int width = static_cast<int>(fl_width(Widget()->label()) + 0.5), height = fl_height();
  // The base class has just set the scaled size, and this can enlarge it but not shrink it: a
  // 41-pixel label at scale 2 gets 82, and grows to 84 if the caption measures that.
  Widget()->size(std::max(Widget()->w(), width), std::max(Widget()->h(), height));
}

namespace {
void ButtonPressed(Fl_Widget*, void* button) { static_cast<TButton*>(button)->Click(); }
}  // namespace

TButton::TButton(TComponent* AOwner) : TCaptionControl(AOwner) {
  auto* button = new TPushButtonWidget;
  button->color(ToFlColor(clBtnFace));
  // The control itself is the callback's user data, which ButtonPressed casts back to TButton.
  button->callback(ButtonPressed, this);
  Attach(button);
  FontChanged();
}

void TButton::Click() { RunHandler(OnClick, this); }

int TButton::FocusOrder() const { return TabOrder; }

bool TButton::ReadProperty(const TStoredProperty& p, TPropertyReader& reader) {
  if (p.name == "OnClick") OnClick = reader.Event(p.value);
  else if (p.name == "TabOrder") TabOrder = reader.Integer(p.value);
  else return TCaptionControl::ReadProperty(p, reader);
  return true;
}
