/*
 * Measures the text first, sizes a window around it, and then runs a nested event loop until that
 * window is hidden. FittingText picks the line breaks through Layout, and TBoxText later draws
 * those lines unchanged, so both must use the same font and size. A pressed button leaves a
 * pointer to its answer in the window's user_data and hides the window, which ends the loop;
 * ShowMessageBox then reads the pointer back.
 */
#include "platform/MessageBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/DisplayScale.h"
#include "platform/FltkSupport.h"
#include "platform/TextWrap.h"

namespace {

// Sizes at scale 1, in pixels.
constexpr int kFontSize = 12, kMargin = 16, kIconSize = 32, kTextLeft = 64, kTextRight = 26, kWrapWidth = 320,
              kMinTextWidth = 160;
constexpr int kButtonWidth = 75, kButtonHeight = 25, kButtonGap = 10, kButtonRow = 54;
constexpr Fl_Font kFont = FL_HELVETICA;

// A coloured disc with a white sign: a cross for errors, an "i" for
// information, a "?" for questions.
class TBoxIconWidget : public Fl_Widget {
 public:
  TBoxIconWidget(int x, int y, int size, TBoxIcon icon) : Fl_Widget(x, y, size, size), icon_(icon) {}
  void draw() override {
    fl_color(icon_ == TBoxIcon::Error ? fl_rgb_color(204, 0, 0) : fl_rgb_color(0, 90, 190));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    // The sign grows with the disc: a width of 64 gives s = 2 and strokes 6 pixels thick.
    const int s = std::max(1, w() / kIconSize);
    fl_line_style(FL_SOLID, 3 * s);
    // The cross keeps a third of the disc free on every side: at 32 pixels m is 10, and its
    // strokes run from 10 to 22.
    const int m = w() / 3;
    if (icon_ == TBoxIcon::Error) {
      fl_line(x() + m, y() + m, x() + w() - m, y() + h() - m);
      fl_line(x() + w() - m, y() + m, x() + m, y() + h() - m);
    } else if (icon_ == TBoxIcon::Information) {
      // At 32 pixels the stem runs from 14 to 24 and the dot fills rows 6 to 8, which leaves a gap
      // between them.
      const int cx = x() + w() / 2;
      fl_line(cx, y() + h() / 2 - 2 * s, cx, y() + h() - m + 2 * s);
      fl_rectf(cx - s, y() + m - 4 * s, 3 * s, 3 * s);
    } else {
      fl_font(FL_HELVETICA_BOLD, h() * 3 / 4);
      fl_draw("?", x(), y(), w(), h(), FL_ALIGN_CENTER, nullptr, 0);
    }
    // The line style is shared drawing state; left thick, it would carry over to widgets drawn
    // afterwards.
    fl_line_style(0);
  }

 private:
  TBoxIcon icon_;
};

// Lines of text drawn as they are: no '&' shortcut marks or '@' symbols, which
// a path may well contain.
class TBoxText : public Fl_Widget {
 public:
  TBoxText(int x, int y, int w, int h, std::vector<std::string> lines, int fontSize)
      : Fl_Widget(x, y, w, h), lines_(std::move(lines)), fontSize_(fontSize) {}
  void draw() override {
    fl_font(kFont, fontSize_);
    fl_color(FL_FOREGROUND_COLOR);
    const int lineHeight = fl_height();
    // Centres the lines in the widget's height: one line of 15 pixels in a height of 32 starts 8
    // pixels down, level with the middle of the icon.
    int top = y() + (h() - lineHeight * static_cast<int>(lines_.size())) / 2;
    for (const std::string& line : lines_) {
      // fl_draw takes the baseline, which lies the font's descent above the bottom of the line.
      fl_draw(line.c_str(), static_cast<int>(line.size()), x(), top + lineHeight - fl_descent());
      top += lineHeight;
    }
  }

 private:
  std::vector<std::string> lines_;
  int fontSize_;
};

struct TTextBlock {
  std::vector<std::string> lines;
  int width = 0, height = 0;
};

// The text wrapped at `wrapWidth` in the current font, cut to `maxLines` lines
// (the last one then ends with an ellipsis).
TTextBlock Layout(const std::string& utf8, int wrapWidth, std::size_t maxLines) {
  TTextBlock block;
  block.lines = WrapLines(utf8, wrapWidth, [](const std::string& text) {
    // Adding 0.999 before the cast rounds a fractional width up, so 41.2 counts as 42 while 41.0
    // stays 41.
    return static_cast<int>(fl_width(text.c_str(), static_cast<int>(text.size())) + 0.999);
  });
  if (block.lines.size() > maxLines) {
    block.lines.resize(std::max<std::size_t>(1, maxLines));
    // The ellipsis takes the place of the last line kept, and the width below is measured with it.
    block.lines.back() = "\xE2\x80\xA6";
  }
  for (const std::string& line : block.lines)
    block.width =
        std::max(block.width, static_cast<int>(fl_width(line.c_str(), static_cast<int>(line.size())) + 0.999));
  block.height = fl_height() * static_cast<int>(block.lines.size());
  return block;
}

// The text laid out for a box that fits the work area: wrapped at the usual
// width if that fits, else as wide as the area allows, else cut short.
TTextBlock FittingText(const std::string& utf8, int s, int areaWidth, int areaHeight) {
  // What the box needs besides the text: at scale 1, 90 pixels across and 70 down, so a work area
  // 1040 high leaves 970 for text.
  const int chrome = (kTextLeft + kTextRight) * s, maxTextHeight = areaHeight - (kMargin + kButtonRow) * s;
  const std::size_t unlimited = static_cast<std::size_t>(-1);
  TTextBlock block = Layout(utf8, kWrapWidth * s, unlimited);
  if (block.height <= maxTextHeight) return block;
  const int widest = std::max(kWrapWidth * s, areaWidth - chrome);
  block = Layout(utf8, widest, unlimited);
  if (block.height <= maxTextHeight) return block;
  // The division counts whole lines only: 100 pixels at 15 a line give 6. At least one line is
  // kept, even when the height left is zero or negative.
  return Layout(utf8, widest, static_cast<std::size_t>(std::max(1, maxTextHeight / fl_height())));
}

// Works on the window that holds the button; hiding it is what lets the loop in ShowMessageBox
// finish.
void Answer(Fl_Widget* button, void* answer) {
  auto* box = button->window();
  box->user_data(answer);
  box->hide();
}

Fl_Button* AddButton(int x, int y, int s, const char* label, TBoxAnswer answer, bool isDefault) {
  Fl_Button* button = isDefault ? new Fl_Return_Button(x, y, kButtonWidth * s, kButtonHeight * s, label)
                                : new Fl_Button(x, y, kButtonWidth * s, kButtonHeight * s, label);
  button->labelsize(FL_NORMAL_SIZE * s);
  // Indexed by the enum's value, so the order must match TBoxAnswer. The array is static because
  // the callback and ShowMessageBox use the pointer after AddButton has returned, and a pointer
  // lets Ok, whose value is 0, differ from no answer.
  static TBoxAnswer answers[] = {TBoxAnswer::Ok, TBoxAnswer::Yes, TBoxAnswer::No};
  button->callback(Answer, &answers[static_cast<int>(answer)]);
  return button;
}

}  // namespace

TBoxAnswer ShowMessageBox(const AnsiString& caption, const AnsiString& text, TBoxIcon icon, TBoxButtons buttons,
                          TBoxAnswer defaultAnswer) {
  EnsureDisplay();
  const int s = DialogScale();
  int ax, ay, aw, ah;
  Fl::screen_work_area(ax, ay, aw, ah, 0);
  // Layout measures in whatever font is current, so this has to precede FittingText.
  fl_font(kFont, kFontSize * s);
  const TTextBlock block = FittingText(AnsiToUtf8(text), s, aw, ah);
  // A short text still gets room for the icon and buttons: 100 by 15 pixels at scale 1 becomes 160
  // by 32, and the box 250 by 102.
  const int textWidth = std::max(block.width, kMinTextWidth * s), textHeight = std::max(block.height, kIconSize * s);
  const int w = textWidth + (kTextLeft + kTextRight) * s, h = textHeight + (kMargin + kButtonRow) * s;

  // Widgets created from here to box.end() become children of the window, which deletes them when
  // it goes out of scope.
  Fl_Window box(w, h);
  box.copy_label(AnsiToUtf8(caption).c_str());
  new TBoxIconWidget(kMargin * s, kMargin * s, kIconSize * s, icon);
  new TBoxText(kTextLeft * s, kMargin * s, textWidth, textHeight, block.lines, kFontSize * s);
  const TBoxAnswer escape = buttons == TBoxButtons::Ok ? TBoxAnswer::Ok : TBoxAnswer::No;
  const int buttonY = h - (kButtonHeight + 12) * s;
  Fl_Button* preferred = nullptr;
  if (buttons == TBoxButtons::Ok) {
    preferred = AddButton((w - kButtonWidth * s) / 2, buttonY, s, "OK", TBoxAnswer::Ok, true);
  } else {
    const int left = (w - (2 * kButtonWidth + kButtonGap) * s) / 2;
    Fl_Button* yes = AddButton(left, buttonY, s, "&Yes", TBoxAnswer::Yes, defaultAnswer == TBoxAnswer::Yes);
    Fl_Button* no = AddButton(left + (kButtonWidth + kButtonGap) * s, buttonY, s, "&No", TBoxAnswer::No,
                              defaultAnswer != TBoxAnswer::Yes);
    preferred = defaultAnswer == TBoxAnswer::Yes ? yes : no;
  }
  box.end();
  box.set_modal();
  box.user_data(nullptr);  // Escape and the close box hide it without an answer
  // Centred in the work area; a box larger than the area starts at its left or top edge instead of
  // before it.
  box.position(ax + std::max(0, (aw - w) / 2), ay + std::max(0, (ah - h) / 2));
  box.show();
  preferred->take_focus();  // as the focused button, Space presses it too
  while (box.shown()) Fl::wait();
  // Still null when no button was pressed, and `escape` is then the answer.
  const auto* chosen = static_cast<const TBoxAnswer*>(box.user_data());
  return chosen ? *chosen : escape;
}
