// The smallest FLTK program with a window: the baseline the program's start-up time and memory are
// measured against. It paints its whole client area in one solid colour so that its first frame can be
// detected with the same pixel test as the program's (client (40, 439) turns (0, 255, 0)).
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

int main(int argc, char** argv) {
    Fl_Double_Window window(688, 483, "Bare Window");
    window.color(fl_rgb_color(0, 255, 0));
    window.end();
    window.show(argc, argv);
    return Fl::run();
}
