// A form whose creation handler writes one text on the form's canvas twice, in
// a large italic face over no brush: whole, and below it one character at a
// time at the left edge the whole text puts each character at.

#include <FL/fl_draw.H>

#include <string>

#include "platform/FltkSupport.h"
#include "tests/gui_extras/GlyphRunLayout.h"
#include "tests/gui_extras/TextProbe.h"

namespace {

const char kLayout[] = R"(object TextForm: TTextForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Glyph Run Probe'
  ClientHeight = 240
  ClientWidth = 640
  Color = clBtnFace
  Font.Charset = ANSI_CHARSET
  Font.Color = clWindowText
  Font.Height = -60
  Font.Name = 'Times New Roman'
  Font.Style = [fsItalic]
  OldCreateOrder = False
  OnCreate = FormCreate
  object xmg: TXImage3
    Left = 0
    Top = 230
    Width = 8
    Height = 8
  end
end
)";

// The left edge of text[i], from the advances of the characters before it.
int LeftEdge(const TFont& font, const std::string& text, std::size_t i) {
  EnsureDisplay();
  fl_font(FontFor(font), font.PixelSize());
  int left = 0;
  for (std::size_t k = 0; k < i; ++k) left += static_cast<int>(fl_width(text.c_str() + k, 1));
  return left;
}

void Draw(TTextForm& form) {
  using namespace glyph_run;
  TCanvas* canvas = form.Canvas;
  canvas->Brush->Style = bsClear;
  canvas->Font->Color = clBlack;
  const std::string text = kText;
  canvas->TextOut(kLeft, kWholeTop, text);
  for (std::size_t i = 0; i < text.size(); ++i)
    canvas->TextOut(kLeft + LeftEdge(*canvas->Font, text, i), kOneByOneTop, text.substr(i, 1));
}

}  // namespace

int main() { return RunTextProbe(kLayout, Draw); }
