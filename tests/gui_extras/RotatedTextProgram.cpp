// A form whose creation handler writes one text three times on its canvas in
// "Courier New": horizontally, turned by SetFontAngle to 900, and horizontally
// again after SetFontAngle(0). Each drawing is black on a white box.

#include "tests/gui_extras/RotatedTextLayout.h"
#include "tests/gui_extras/TextProbe.h"

namespace {

const char kLayout[] = R"(object TextForm: TTextForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Rotated Text Probe'
  ClientHeight = 300
  ClientWidth = 400
  Color = clBtnFace
  Font.Charset = ANSI_CHARSET
  Font.Color = clWindowText
  Font.Height = -16
  Font.Name = 'Courier New'
  Font.Style = []
  OldCreateOrder = False
  OnCreate = FormCreate
  object xmg: TXImage3
    Left = 380
    Top = 280
    Width = 8
    Height = 8
  end
end
)";

void Draw(TTextForm& form) {
  using namespace rotated_text;
  TCanvas* canvas = form.Canvas;
  canvas->Brush->Color = clWhite;
  canvas->Font->Color = clBlack;
  canvas->TextOut(kFirstX, kFirstY, kText);
  form.xmg->SetFontAngle(canvas, 900);
  canvas->TextOut(kTurnedX, kTurnedY, kText);
  form.xmg->SetFontAngle(canvas, 0);
  canvas->TextOut(kAgainX, kAgainY, kText);
}

}  // namespace

int main() { return RunTextProbe(kLayout, Draw); }
