#include "platform/Controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

#include "platform/FltkSupport.h"
#include "platform/Forms.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  if (!widget_) return;
  if (widget_->parent()) widget_->parent()->remove(widget_);
  delete widget_;
}

void TControl::Attach(Fl_Widget* widget) {
  widget_ = widget;
  BoundsChanged();
}

void TControl::SetParent(TForm* parent) {
  parent_ = parent;
  if (widget_ && parent) parent->ClientGroup()->add(widget_);
  BoundsChanged();
}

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
  widget_->resize(left_, top_, width_, height_);
  if (Fl_Group* group = widget_->parent()) group->redraw();
}

bool TControl::ReadProperty(const TStoredProperty& p, TLayoutReader& reader) {
  if (p.name == "Left") Left = reader.Integer(p.value);
  else if (p.name == "Top") Top = reader.Integer(p.value);
  else if (p.name == "Width") Width = reader.Integer(p.value);
  else if (p.name == "Height") Height = reader.Integer(p.value);
  else return TComponent::ReadProperty(p, reader);
  return true;
}

TCaptionControl::TCaptionControl(TComponent* AOwner) : TControl(AOwner), Font(new TFont) {}

TCaptionControl::~TCaptionControl() { delete Font; }

void TCaptionControl::SetCaption(const AnsiString& value) {
  caption_ = value;
  CaptionChanged();
}

void TCaptionControl::CaptionChanged() {
  if (!Widget()) return;
  utf8_ = AnsiToUtf8(caption_);
  Widget()->label(utf8_.c_str());
  Widget()->redraw();
}

void TCaptionControl::FontChanged() {
  if (Widget()) {
    Widget()->labelfont(FontFor(*Font));
    Widget()->labelsize(Font->PixelSize());
    Widget()->labelcolor(ToFlColor(Font->Color));
  }
  CaptionChanged();
}

void TCaptionControl::ParentFontChanged(const TFont& parentFont) {
  if (!ParentFont) return;
  Font->Assign(parentFont);
  FontChanged();
}

bool TCaptionControl::ReadProperty(const TStoredProperty& p, TLayoutReader& reader) {
  if (p.name == "Caption") {
    Caption = reader.String(p.value);
  } else if (p.name == "ParentFont") {
    ParentFont = reader.Boolean(p.value);
  } else if (reader.ReadFontProperty(*Font, p)) {
    ParentFont = false;
    FontChanged();
  } else {
    return TControl::ReadProperty(p, reader);
  }
  return true;
}

TLabel::TLabel(TComponent* AOwner) : TCaptionControl(AOwner) {
  auto* box = new Fl_Box(0, 0, 0, 0);
  box->box(FL_FLAT_BOX);
  box->color(ToFlColor(clBtnFace));
  box->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  Attach(box);
  FontChanged();
}

void TLabel::CaptionChanged() {
  TCaptionControl::CaptionChanged();
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!AutoSize || !Widget()) return;
  EnsureDisplay();
  int w = 0, h = 0;
  fl_font(Widget()->labelfont(), Widget()->labelsize());
  fl_measure(Widget()->label() ? Widget()->label() : "", w, h, 0);
  if (Widget()->label() == nullptr || !*Widget()->label()) h = fl_height();
  Width = w;
  Height = h;
}

namespace {
void ButtonPressed(Fl_Widget*, void* button) { static_cast<TButton*>(button)->Click(); }
}  // namespace

TButton::TButton(TComponent* AOwner) : TCaptionControl(AOwner) {
  auto* button = new Fl_Button(0, 0, 0, 0);
  button->color(ToFlColor(clBtnFace));
  button->callback(ButtonPressed, this);
  Attach(button);
  FontChanged();
}

void TButton::Click() { RunHandler(OnClick, this); }

bool TButton::ReadProperty(const TStoredProperty& p, TLayoutReader& reader) {
  if (p.name == "OnClick") OnClick = reader.Event(p.value);
  else if (p.name == "TabOrder") TabOrder = reader.Integer(p.value);
  else return TCaptionControl::ReadProperty(p, reader);
  return true;
}
