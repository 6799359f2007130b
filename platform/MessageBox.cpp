#include "platform/MessageBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "platform/FltkSupport.h"

namespace {

// A coloured disc with a white sign: a cross for errors, an "i" for information.
class TBoxIconWidget : public Fl_Widget {
 public:
  TBoxIconWidget(int x, int y, int size, TBoxIcon icon) : Fl_Widget(x, y, size, size), icon_(icon) {}
  void draw() override {
    fl_color(icon_ == TBoxIcon::Error ? fl_rgb_color(204, 0, 0) : fl_rgb_color(0, 90, 190));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID, 3);
    const int m = w() / 3;
    if (icon_ == TBoxIcon::Error) {
      fl_line(x() + m, y() + m, x() + w() - m, y() + h() - m);
      fl_line(x() + w() - m, y() + m, x() + m, y() + h() - m);
    } else {
      const int cx = x() + w() / 2;
      fl_line(cx, y() + h() / 2 - 2, cx, y() + h() - m + 2);
      fl_rectf(cx - 1, y() + m - 4, 3, 3);
    }
    fl_line_style(0);
  }

 private:
  TBoxIcon icon_;
};

}  // namespace

void ShowMessageBox(const AnsiString& caption, const AnsiString& text, TBoxIcon icon) {
  EnsureDisplay();
  const std::string utf8 = AnsiToUtf8(text);
  fl_font(FL_HELVETICA, 12);
  int tw = 320, th = 0;
  fl_measure(utf8.c_str(), tw, th, 0);
  tw = std::max(tw, 160);
  const int w = tw + 90, h = std::max(th, 32) + 70;
  Fl_Window box(w, h);
  box.copy_label(AnsiToUtf8(caption).c_str());
  new TBoxIconWidget(16, 16, 32, icon);
  auto* label = new Fl_Box(64, 16, tw, std::max(th, 32), nullptr);
  label->copy_label(utf8.c_str());
  label->labelsize(12);
  label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  auto* ok = new Fl_Return_Button((w - 75) / 2, h - 37, 75, 25, "OK");
  ok->callback([](Fl_Widget* button, void*) { button->window()->hide(); });
  box.end();
  box.set_modal();
  box.position((Fl::w() - w) / 2, (Fl::h() - h) / 2);
  box.show();
  while (box.shown()) Fl::wait();
}
