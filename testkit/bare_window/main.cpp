// The smallest FLTK program with a window: the baseline the program's start-up time and memory are
// measured against. It paints its whole client area in one solid colour so that its first frame can be
// detected with the same pixel test as the program's (client (40, 439) turns (0, 255, 0)).
//
// With --with-button it also shows one push button with a caption in an 11-pixel font, as the program's
// own button: the least text any real window shows, which brings in the font machinery
// (fontconfig, FreeType, Xft) that a window without text never loads.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include <cstring>

int main(int argc, char** argv) {
  const bool withButton = argc > 1 && std::strcmp(argv[1], "--with-button") == 0;
  Fl_Double_Window window(688, 483, "Bare Window");
  window.color(fl_rgb_color(0, 255, 0));
  if (withButton) {
    auto* button = new Fl_Button(312, 400, 75, 25, "&Click ro Run");
    button->labelsize(11);
  }
  window.end();
  window.show();
  return Fl::run();
}
