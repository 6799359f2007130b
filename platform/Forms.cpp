/*
 * Builds a form from its stored layout and runs it as an FLTK window. The constructor reads the
 * layout through ReadProperty, and AfterConstruction settles the scale, binds fields and runs
 * OnCreate. The drawing surface is made on the first GetCanvas call with the size, scale and
 * colour of that moment, so these have to be settled before it. The first Show applies style,
 * place and icon; later ones just show the window again and set the focus.
 */
#include "platform/Forms.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cctype>

#include "platform/DisplayScale.h"
#include "platform/EventHandler.h"
#include "platform/FltkSupport.h"
#include "platform/FormSurface.h"
#include "platform/FormWindow.h"
#include "platform/FrameExtents.h"
#include "platform/GraphicsProperties.h"
#include "platform/PairPlacement.h"

namespace {

std::uint16_t VirtualKey(int key) {
  if (key >= 'a' && key <= 'z') return static_cast<std::uint16_t>(std::toupper(key));
  if (key >= '0' && key <= '9') return static_cast<std::uint16_t>(key);
  // FL_F itself is no key: FL_F + 1 is F1, so FL_F + 3 gives VK_F1 + 2.
  if (key > FL_F && key <= FL_F + 12) return static_cast<std::uint16_t>(VK_F1 + (key - FL_F - 1));
  if (key == FL_Escape) return VK_ESCAPE;
  if (key == FL_Enter || key == FL_KP_Enter) return VK_RETURN;
  if (key == ' ') return VK_SPACE;
  if (key == FL_Page_Up) return VK_PRIOR;
  if (key == FL_Page_Down) return VK_NEXT;
  return 0;
}

// The key combination of the event being handled; 0 for keys without a code here.
TShortCut EventShortCut() {
  const std::uint16_t key = VirtualKey(Fl::event_key());
  // The window's handler takes 0 as "not a shortcut" and never asks ShortCutPressed about it.
  if (!key) return 0;
  TShortCut shift = 0;
  if (Fl::event_state(FL_SHIFT)) shift |= scShift;
  if (Fl::event_state(FL_CTRL)) shift |= scCtrl;
  if (Fl::event_state(FL_ALT)) shift |= scAlt;
  return ShortCut(key, shift);
}

}  // namespace

TForm::TForm(TComponent* AOwner, const TFormClass& formClass) : TControlContainer(AOwner), Font(new TFont) {
  try {
    window_ = std::make_unique<TFormWindow>();
    window_->SetShortCutHandler([this] {
      const TShortCut key = EventShortCut();
      return key && ShortCutPressed(key);
    });
    reader_ = std::make_unique<TLayoutReader>(*this, formClass);
    reader_->Read();
  } catch (...) {
    // Controls hold widgets of the window: they go before the window does.
    DestroyComponents();
    window_.reset();
    // The destructor does not run when the constructor throws, so the raw Font pointer has to be
    // freed here.
    delete Font;
    throw;
  }
}

// Users go before what they use: the frame keeper and the controls need the window, the canvas
// draws on the surface, and the surface holds a reference to the window.
TForm::~TForm() {
  frameKeeper_.reset();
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
  // The other dimension may still be 0 while the layout is being read; it then counts as 1, so a
  // width of 400 at scale 1 gives a 400 x 1 window until the height arrives.
  window_->SetSize(scale_ * clientWidth_, scale_ * std::max(1, clientHeight_));
}

void TForm::SetClientHeight(int value) {
  clientHeight_ = value;
  window_->SetSize(scale_ * std::max(1, clientWidth_), scale_ * clientHeight_);
}

void TForm::SetColor(TColor value) {
  color_ = value;
  window_->color(ToFlColor(value));
}

// Creates the surface and canvas on first use, even from const methods, and returns the same
// canvas afterwards. The canvas starts with a copy of the form's font; FontChanged passes on later
// changes.
TCanvas* TForm::GetCanvas() const {
  if (!canvas_) {
    surface_ = std::make_unique<TFormSurface>(*window_, clientWidth_, clientHeight_, scale_, color_);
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

// Client sizes stay in design units and only the window grows: 300 x 200 at scale 2 gives a 600 x
// 400 window. It must run before GetCanvas, because the surface keeps the scale it was made with.
void TForm::ApplyScale(int scale) {
  if (scale == scale_) return;
  scale_ = scale;
  window_->SetSize(scale_ * std::max(1, clientWidth_), scale_ * std::max(1, clientHeight_));
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(Components(i))) control->ScaleChanged();
}

void TForm::AfterConstruction() {
  // On an open display the form takes the display's scale before its
  // handlers run; without one (forms built for inspection) it stays at 1.
  if (fl_display && !canvas_) ApplyScale(DisplayScaleFor(clientWidth_, clientHeight_));
  reader_->BindFields();
  reader_.reset();
  // Comes last, so a handler that draws gets a canvas made at the final scale.
  if (OnCreate) RunHandler(OnCreate, this);
}

void TForm::ApplyWindowStyle() {
  // A sizeable form without biMaximize is held at its size too.
  if (BorderStyle == bsSingle || BorderStyle == bsDialog || !(BorderIcons & biMaximize))
    window_->KeepSize(scale_ * clientWidth_, scale_ * clientHeight_);
  if (BorderStyle == bsNone) window_->border(0);
}

void TForm::ApplyIcon() {
  // The window manager groups and names the program's windows by this class.
  if (!identity_.Title.empty()) window_->xclass(identity_.Title.c_str());
  // Icon images take precedence over the pixmap icon, which is not tried even if each of the
  // images is left out.
  if (!identity_.IconImages.empty()) {
    ApplyIconImages();
    return;
  }
  if (!identity_.Icon) return;
  Fl_Pixmap pixmap(identity_.Icon);
  Fl_RGB_Image icon(&pixmap);
  window_->icon(&icon);  // copied by the window
}

void TForm::ApplyIconImages() {
  // Owns the images that icons points to, so it has to live until the window has copied them. The
  // images in turn refer to the pixels in identity_ without copying them.
  std::vector<std::unique_ptr<Fl_RGB_Image>> images;
  std::vector<const Fl_RGB_Image*> icons;
  for (const TIconImage& icon : identity_.IconImages) {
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
  // The stored place is used unscaled. Other positions centre the scaled client area on the first
  // screen: 400 wide at scale 2 on a screen 1920 wide starts at (1920 - 800) / 2 = 560.
  if (Position == poDesigned) {
    window_->position(left_, top_);
    return;
  }
  int sx, sy, sw, sh;
  Fl::screen_xywh(sx, sy, sw, sh, 0);
  window_->position(sx + (sw - scale_ * clientWidth_) / 2, sy + (sh - scale_ * clientHeight_) / 2);
}

namespace {

TPlace WorkArea() {
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h, 0);
  return {x, y, w, h};
}

}  // namespace

// Places this form next to the other, moving the other as well if PlacePair says so. The other
// window's frame extents stand for both frames.
void TForm::PlaceBeside(TForm& other) {
  constexpr int kGap = 8;
  const TFrameExtents frame = LikelyFrameExtents(*other.window_);
  Fl_Window& first = *other.window_;
  const TPairPlaces places = PlacePair({first.x(), first.y(), first.w(), first.h()}, frame,
                                       {0, 0, scale_ * clientWidth_, scale_ * clientHeight_}, frame, WorkArea(), kGap);
  if (places.first.x != first.x() || places.first.y != first.y()) {
    first.position(places.first.x, places.first.y);
    // A keeper still waiting for the frame keeps the new place, not the centred one.
    if (other.frameKeeper_) other.frameKeeper_ = std::make_unique<TFrameKeeper>(first);
  }
  // The result is stored as a designed place, so a first Show still to come uses it. keepFrame_
  // makes that Show create a frame keeper, which poDesigned alone would not.
  Position = poDesigned;
  left_ = places.second.x;
  top_ = places.second.y;
  keepFrame_ = true;
  if (placed_) window_->position(left_, top_);
}

// The widest client area, in screen pixels and not design units, that fits the work area with its
// frame: 1920 with 4 on each side leaves 1912.
int TForm::RoomWidth() const {
  const TFrameExtents frame = LikelyFrameExtents(*window_);
  return WorkArea().width - frame.left - frame.right;
}

int TForm::RoomHeight() const {
  const TFrameExtents frame = LikelyFrameExtents(*window_);
  return WorkArea().height - frame.top - frame.bottom;
}

void TForm::Show() {
  const bool first = !placed_;
  if (first) {
    // The surface exists before the first paint, so nothing drawn is lost.
    GetCanvas();
    ApplyWindowStyle();
    PlaceOnDesktop();
    // FLTK uses the window class only if it is set before the window is first shown, so this
    // precedes show().
    ApplyIcon();
    placed_ = true;
  }
  window_->show();
  // A centred window, or one placed beside another, keeps its whole frame on
  // the screen once the window manager says how large the frame is.
  if (first && (Position != poDesigned || keepFrame_)) frameKeeper_ = std::make_unique<TFrameKeeper>(*window_);
  FocusFirstControl();
}

// Focuses the control with the lowest FocusOrder. Negative orders are skipped, and on a tie the
// earlier component wins, since the comparison is strict: for orders 2, 0, 0 it is the second.
void TForm::FocusFirstControl() {
  TControl* first = nullptr;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(Components(i)))
      if (control->FocusOrder() >= 0 && (!first || control->FocusOrder() < first->FocusOrder())) first = control;
  if (first) first->Focus();
}

bool TForm::Showing() const { return window_->shown(); }

void TForm::Close() { window_->hide(); }

bool TForm::ShortCutPressed(TShortCut key) {
  if (!OnShortCut) return false;
  // If RunHandler returns without the assignment having been reached, the key counts as handled.
  bool handled = true;
  RunHandler([&](TObject*) { handled = OnShortCut(key); }, this);
  return handled;
}

// Draws the client area into a temporary pixmap, so the picture does not depend on what covers the
// window on screen.
std::unique_ptr<TBitmap> TForm::GetFormImage() const {
  GetCanvas();  // the surface exists from here on
  // The window shows the client area at its scale: the picture has that size.
  const int width = scale_ * std::max(1, clientWidth_), height = scale_ * std::max(1, clientHeight_);
  Fl_Offscreen target = fl_create_offscreen(width, height);
  fl_begin_offscreen(target);
  window_->DrawClientArea();
  // Reads from the current drawing target, so it has to come before fl_end_offscreen. The array
  // was allocated by FLTK and belongs to the caller.
  std::unique_ptr<uchar[]> rgb(fl_read_image(nullptr, 0, 0, width, height));
  fl_end_offscreen();
  fl_delete_offscreen(target);
  // Checked after the pixmap is deleted, so the throw leaks nothing.
  if (!rgb) throw EInvalidGraphicOperation("Cannot read the window's picture");

  auto bitmap = std::make_unique<TBitmap>();
  bitmap->PixelFormat = pf24bit;
  bitmap->Width = width;
  bitmap->Height = height;
  for (int y = 0; y < height; ++y) {
    const uchar* from = rgb.get() + static_cast<std::size_t>(y) * width * 3;
    std::uint8_t* to = bitmap->ScanLine[y];
    for (int x = 0; x < width; ++x, from += 3, to += 3) {
      // FLTK delivers red, green, blue, while a pf24bit row holds blue first: pure red 255, 0, 0
      // is stored as 0, 0, 255.
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  return bitmap;
}

// Takes one stored property and returns true, or leaves an unknown name to TComponent. Properties
// arrive one at a time, so no branch may count on another having been read.
bool TForm::ReadProperty(const TStoredProperty& p, TPropertyReader& reader) {
  const TStoredValue& v = p.value;
  if (p.name == "Caption") {
    Caption = reader.String(v);
  } else if (p.name == "Left") {
    // Left and Top are just stored; PlaceOnDesktop applies them on the first Show, if Position is
    // then poDesigned.
    left_ = reader.Integer(v);
  } else if (p.name == "Top") {
    top_ = reader.Integer(v);
  } else if (p.name == "ClientWidth") {
    ClientWidth = reader.Integer(v);
  } else if (p.name == "ClientHeight") {
    ClientHeight = reader.Integer(v);
  } else if (p.name == "Color") {
    Color = ReadColor(reader, v);
  } else if (ReadFontProperty(reader, *Font, p)) {
    // Reaches controls that exist already, as well as the canvas if there is one.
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
    // The stored set replaces the default, so an icon it does not name is off. Leaving out
    // biMaximize also fixes the window's size in ApplyWindowStyle.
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
