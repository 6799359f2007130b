#include "platform/Forms.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

#include "platform/FltkSupport.h"
#include "platform/FormSurface.h"

// The form's window: repaints from the form's retained surface, then its controls.
class TFormWindow : public Fl_Double_Window {
 public:
  TFormWindow() : Fl_Double_Window(0, 0, 1, 1) {
    end();
    callback(Closing);
  }
  void SetSurface(const TFormSurface* surface) { surface_ = surface; }

 protected:
  void draw() override {
    if (damage() & ~FL_DAMAGE_CHILD) {
      if (surface_) {
        surface_->Paint();
      } else {
        fl_color(color());
        fl_rectf(0, 0, w(), h());
      }
    }
    draw_children();
  }

 private:
  // Escape must not close the window; the window manager's close does.
  static void Closing(Fl_Widget* window, void*) {
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    window->hide();
  }

  const TFormSurface* surface_ = nullptr;
};

TForm::TForm(TComponent* AOwner, const TFormClass& formClass) : TComponent(AOwner), Font(new TFont) {
  try {
    window_ = std::make_unique<TFormWindow>();
    reader_ = std::make_unique<TLayoutReader>(*this, formClass);
    reader_->Read();
  } catch (...) {
    // Controls hold widgets of the window: they go before the window does.
    DestroyComponents();
    window_.reset();
    delete Font;
    throw;
  }
}

TForm::~TForm() {
  DestroyComponents();
  canvas_.reset();
  surface_.reset();
  window_.reset();
  delete Font;
}

Fl_Group* TForm::ClientGroup() const { return window_.get(); }

void TForm::SetCaption(const AnsiString& value) {
  caption_ = value;
  window_->copy_label(AnsiToUtf8(value).c_str());
}

void TForm::SetClientWidth(int value) {
  clientWidth_ = value;
  window_->size(clientWidth_, std::max(1, clientHeight_));
}

void TForm::SetClientHeight(int value) {
  clientHeight_ = value;
  window_->size(std::max(1, clientWidth_), clientHeight_);
}

void TForm::SetColor(TColor value) {
  color_ = value;
  window_->color(ToFlColor(value));
}

TCanvas* TForm::GetCanvas() const {
  if (!canvas_) {
    surface_ = std::make_unique<TFormSurface>(*window_, clientWidth_, clientHeight_, color_);
    window_->SetSurface(surface_.get());
    canvas_ = std::make_unique<TCanvas>(*surface_);
    canvas_->Font->Assign(*Font);
  }
  return canvas_.get();
}

void TForm::FontChanged() {
  if (canvas_) canvas_->Font->Assign(*Font);
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TCaptionControl*>(Components(i))) control->ParentFontChanged(*Font);
}

void TForm::AfterConstruction() {
  reader_->BindFields();
  reader_.reset();
  if (OnCreate) RunHandler(OnCreate, this);
}

void TForm::ApplyWindowStyle() {
  if (BorderStyle == bsSingle || BorderStyle == bsDialog || !(BorderIcons & biMaximize))
    window_->size_range(clientWidth_, clientHeight_, clientWidth_, clientHeight_);
  if (BorderStyle == bsNone) window_->border(0);
}

void TForm::ApplyIcon() {
  // The window manager groups and names the program's windows by this class.
  window_->xclass(Application->Title.c_str());
  if (!Application->IconImages.empty()) {
    ApplyIconImages();
    return;
  }
  if (!Application->Icon) return;
  Fl_Pixmap pixmap(Application->Icon);
  Fl_RGB_Image icon(&pixmap);
  window_->icon(&icon);  // copied by the window
}

void TForm::ApplyIconImages() {
  std::vector<std::unique_ptr<Fl_RGB_Image>> images;
  std::vector<const Fl_RGB_Image*> icons;
  for (const TIconImage& icon : Application->IconImages) {
    // A size whose pixels do not match its dimensions is left out, not fatal.
    if (icon.Width <= 0 || icon.Height <= 0 ||
        icon.Rgba.size() != static_cast<std::size_t>(icon.Width) * static_cast<std::size_t>(icon.Height) * 4)
      continue;
    images.push_back(std::make_unique<Fl_RGB_Image>(icon.Rgba.data(), icon.Width, icon.Height, 4));
    icons.push_back(images.back().get());
  }
  if (!icons.empty()) window_->icons(icons.data(), static_cast<int>(icons.size()));  // copied by the window
}

void TForm::PlaceOnDesktop() {
  if (Position == poDesigned) {
    window_->position(left_, top_);
    return;
  }
  int sx, sy, sw, sh;
  Fl::screen_xywh(sx, sy, sw, sh, 0);
  window_->position(sx + (sw - clientWidth_) / 2, sy + (sh - clientHeight_) / 2);
}

void TForm::Show() {
  if (!placed_) {
    // The surface exists before the first paint, so nothing drawn is lost.
    GetCanvas();
    ApplyWindowStyle();
    PlaceOnDesktop();
    ApplyIcon();
    placed_ = true;
  }
  window_->show();
}

bool TForm::Showing() const { return window_->shown(); }

bool TForm::ReadProperty(const TStoredProperty& p, TLayoutReader& reader) {
  const TStoredValue& v = p.value;
  if (p.name == "Caption") {
    Caption = reader.String(v);
  } else if (p.name == "Left") {
    left_ = reader.Integer(v);
  } else if (p.name == "Top") {
    top_ = reader.Integer(v);
  } else if (p.name == "ClientWidth") {
    ClientWidth = reader.Integer(v);
  } else if (p.name == "ClientHeight") {
    ClientHeight = reader.Integer(v);
  } else if (p.name == "Color") {
    Color = ReadColor(reader, v);
  } else if (reader.ReadFontProperty(*Font, p)) {
    FontChanged();
  } else if (p.name == "OnCreate") {
    OnCreate = reader.Event(v);
  } else if (p.name == "OldCreateOrder") {
    OldCreateOrder = reader.Boolean(v);
    if (OldCreateOrder) reader.Fail(v, "only OldCreateOrder = False is supported");
  } else if (p.name == "PixelsPerInch" || p.name == "TextHeight") {
    reader.Integer(v);  // design-time values: positions are never rescaled
  } else if (p.name == "Position") {
    AnsiString name = reader.Identifier(v);
    if (name == "poDesigned") Position = poDesigned;
    else if (name == "poDesktopCenter") Position = poDesktopCenter;
    else if (name == "poScreenCenter") Position = poScreenCenter;
    else reader.Fail(v, "unknown position " + name);
  } else if (p.name == "BorderStyle") {
    AnsiString name = reader.Identifier(v);
    if (name == "bsNone") BorderStyle = bsNone;
    else if (name == "bsSingle") BorderStyle = bsSingle;
    else if (name == "bsSizeable") BorderStyle = bsSizeable;
    else if (name == "bsDialog") BorderStyle = bsDialog;
    else reader.Fail(v, "unknown border style " + name);
  } else if (p.name == "BorderIcons") {
    BorderIcons = 0;
    for (const AnsiString& icon : reader.Set(v)) {
      if (icon == "biSystemMenu") BorderIcons |= biSystemMenu;
      else if (icon == "biMinimize") BorderIcons |= biMinimize;
      else if (icon == "biMaximize") BorderIcons |= biMaximize;
      else reader.Fail(v, "unknown border icon " + icon);
    }
  } else {
    return TComponent::ReadProperty(p, reader);
  }
  return true;
}
