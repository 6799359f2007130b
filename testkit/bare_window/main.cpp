// The smallest FLTK program with a window: the baseline the program's start-up time and memory are
// measured against. It paints its whole client area in one solid colour so that its first frame can be
// detected with the same pixel test as the program's (client (40, 439) turns (0, 255, 0)).
//
// With --with-button it also shows one push button with a caption in an 11-pixel font, as the program's
// own button: the least text any real window shows, which brings in the font machinery
// (fontconfig, FreeType, Xft) that a window without text never loads.
//
// With --scale S (1 to 4) every size, place and the font are S times as large, as the program's window
// at display scale S.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  bool withButton = false;
  int scale = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--with-button") == 0) withButton = true;
    else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) scale = std::atoi(argv[++i]);
  }
  if (scale < 1 || scale > 4) return 2;
  Fl_Double_Window window(688 * scale, 483 * scale, "Bare Window");
  window.color(fl_rgb_color(0, 255, 0));
  if (withButton) {
    auto* button = new Fl_Button(312 * scale, 400 * scale, 75 * scale, 25 * scale, "&Click ro Run");
    button->labelsize(11 * scale);
  }
  window.end();
  window.show();
  return Fl::run();
}
