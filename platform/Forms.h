#pragma once
// Forms built from a stored layout: their window, canvas and controls.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/Controls.h"
#include "platform/LayoutReader.h"
#include "platform/ShortCuts.h"

class Fl_Group;

// One size of an icon: Width x Height pixels of 8-bit red, green, blue and
// alpha, rows from the top.
struct TIconImage {
  int Width = 0;
  int Height = 0;
  std::span<const unsigned char> Rgba;
};
class TFormWindow;
class TFormSurface;
class TFrameKeeper;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TPosition { poDesigned, poDesktopCenter, poScreenCenter };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// What the window manager names and shows a program's windows by: the title
// groups them, the icon marks them on the task bar.
struct TWindowIdentity {
  AnsiString Title;
  // XPM image data.
  const char* const* Icon = nullptr;
  // The same icon drawn at several sizes; when given, windows carry these (the
  // desktop picks the size it shows) instead of Icon.
  std::vector<TIconImage> IconImages;
};

class TForm : public TControlContainer {
 public:
  // Creates the window and the components of formClass's stored layout; a
  // malformed layout raises EReadError naming its line.
  TForm(TComponent* AOwner, const TFormClass& formClass);
  ~TForm() override;

  const AnsiString& GetCaption() const { return caption_; }
  void SetCaption(const AnsiString& value);
  int GetClientWidth() const { return clientWidth_; }
  void SetClientWidth(int value);
  int GetClientHeight() const { return clientHeight_; }
  void SetClientHeight(int value);
  TColor GetColor() const { return color_; }
  void SetColor(TColor value);
  TCanvas* GetCanvas() const;

  Property<&TForm::GetCaption, &TForm::SetCaption> Caption{this};
  Property<&TForm::GetClientWidth, &TForm::SetClientWidth> ClientWidth{this};
  Property<&TForm::GetClientHeight, &TForm::SetClientHeight> ClientHeight{this};
  Property<&TForm::GetColor, &TForm::SetColor> Color{this};
  // The form's canvas: what is drawn on it stays until drawn over.
  ReadOnlyProperty<&TForm::GetCanvas> Canvas{this};

  TFont* const Font;
  TNotifyEvent OnCreate;
  TPosition Position = poDesigned;
  TFormBorderStyle BorderStyle = bsSizeable;
  unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;
  bool OldCreateOrder = false;

  // Completes construction once the derived form exists: binds the published
  // fields and runs OnCreate. An exception from OnCreate is shown and ignored.
  void AfterConstruction();
  // The title and icon the window takes at its first Show.
  void SetWindowIdentity(const TWindowIdentity& identity) { identity_ = identity; }
  void Show();
  // Puts the window beside `other`'s (shown) window, title bars level: to its
  // right, else to its left, else with `other` moved as little as lets both
  // fit side by side; when they cannot, each at one edge of the screen, so
  // they overlap as little as they can. Each keeps its title bar on the
  // screen once shown, as a centred window does.
  void PlaceBeside(TForm& other);
  // The largest client area a window framed as this one is fits on the
  // screen's work area, in pixels of the screen.
  int RoomWidth() const;
  int RoomHeight() const;
  // Takes display scale `scale` instead of the display's own; before the first Show.
  void TakeScale(int scale) { ApplyScale(scale); }
  // True from Show until the window is closed, minimised or not.
  bool Showing() const;
  // Closes the window as the window manager's close does.
  void Close();
  // The client area as the window shows it (its surface with the controls on
  // it), drawn afresh: also right while the window is covered or minimised.
  // A new 24-bit bitmap of ClientWidth x ClientHeight times Scale().
  std::unique_ptr<TBitmap> GetFormImage() const;

  // Asked for every key combination that no control of the form took; returns
  // true when it handled the key. An exception it throws is shown in the error
  // box and counts as handled.
  std::function<bool(TShortCut Key)> OnShortCut;

  bool ReadProperty(const TStoredProperty& property, TPropertyReader& reader) override;

  // Platform side: where controls put their widgets.
  Fl_Group* ClientGroup() const override;
  const TFont& ControlsFont() const override { return *Font; }
  void FontChanged();
  // The display scale the form is shown at: its window, controls, fonts and
  // canvas are this many times their stored sizes.
  int Scale() const override { return scale_; }

 private:
  void ApplyWindowStyle();
  void PlaceOnDesktop();
  void ApplyIcon();
  void ApplyScale(int scale);
  // The control first in the focus order has the focus from the first show on,
  // whether or not a window manager hands the window the input focus.
  void FocusFirstControl();
  bool ShortCutPressed(TShortCut key);
  void ApplyIconImages();

  AnsiString caption_;
  int left_ = 0, top_ = 0, clientWidth_ = 0, clientHeight_ = 0;
  TColor color_ = clBtnFace;
  std::unique_ptr<TFormWindow> window_;
  mutable std::unique_ptr<TFormSurface> surface_;
  mutable std::unique_ptr<TCanvas> canvas_;
  std::unique_ptr<TLayoutReader> reader_;
  std::unique_ptr<TFrameKeeper> frameKeeper_;
  TWindowIdentity identity_;
  bool placed_ = false;
  bool keepFrame_ = false;  // keeps its frame on the screen from the first Show
  int scale_ = 1;
};
