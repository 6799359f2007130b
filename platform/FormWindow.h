#pragma once
// Platform-internal: the native window of a form. It repaints from the form's
// retained surface, then its controls. A fixed-size form keeps its size against
// a window manager that forces another: it asks once for its own size back for
// each size the window manager sets on its own, and whatever size the window
// then has, the form shows at its place with the rest in the form's colour.

#include <FL/Fl_Double_Window.H>

#include <optional>
#include <utility>

class TFormSurface;

class TFormWindow : public Fl_Double_Window {
 public:
  TFormWindow();
  ~TFormWindow() override;
  void SetSurface(const TFormSurface* surface) { surface_ = surface; }
  // The form's own change of its client size.
  void SetSize(int width, int height);
  // Makes the window fixed-size at this client size: its size hints say so,
  // and the controls keep their places whatever size it is given.
  void KeepSize(int width, int height);
  void resize(int x, int y, int width, int height) override;

 protected:
  void draw() override;

 private:
  using TSize = std::pair<int, int>;
  void PaintOutsideSurface();
  static void AskForKeptSize(void* window);
  static void Closing(Fl_Widget* window, void*);

  const TFormSurface* surface_ = nullptr;
  std::optional<TSize> kept_;
  // The last size the window manager set that was already answered by asking
  // for the kept size; not asked about again.
  std::optional<TSize> answered_;
  bool ownChange_ = false;
};
