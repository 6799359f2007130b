// A form whose creation handler writes one text three times on its canvas in
// "Courier New": horizontally, turned by SetFontAngle to 900, and horizontally
// again after SetFontAngle(0). Each drawing is black on a white box.

#include "platform/Application.h"
#include "platform/Forms.h"
#include "tests/gui_extras/RotatedTextLayout.h"
#include "ximage/Ximage3.h"

namespace {

// The image component is there for its SetFontAngle; at 380,280 it lies outside the areas the test
// searches for white boxes.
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

class TTextForm : public TForm {
 public:
  TXImage3* xmg = nullptr;

  explicit TTextForm(TComponent* Owner) : TForm(Owner, Published()) {}

  void FormCreate(TObject*) {
    using namespace rotated_text;
    TCanvas* canvas = Canvas;
    // The white background gives each drawing a box that stands out from the form's clBtnFace,
    // which is how the test finds and measures it.
    canvas->Brush->Color = clWhite;
    canvas->Font->Color = clBlack;
    canvas->TextOut(kFirstX, kFirstY, kText);
    // The angle stays with the canvas rather than the single call, so it turns every later TextOut
    // until it is set again.
    xmg->SetFontAngle(canvas, 900);
    canvas->TextOut(kTurnedX, kTurnedY, kText);
    xmg->SetFontAngle(canvas, 0);
    // This drawing has to stay last: the test takes white at its corner as the sign that all three
    // are done.
    canvas->TextOut(kAgainX, kAgainY, kText);
  }

 private:
  // The names given here have to match the layout's "object xmg" and "OnCreate = FormCreate".
  static const TFormClass& Published() {
    static const TFormClass published = TPublished<TTextForm>("TTextForm", kLayout)
                                            .Field("xmg", &TTextForm::xmg)
                                            .Method("FormCreate", &TTextForm::FormCreate);
    return published;
  }
};

TTextForm* TextForm = nullptr;

}  // namespace

int main() {
  try {
    Application->Initialize();
    Application->CreateForm(TextForm);
    Application->Run();
  } catch (const std::exception& E) {
    Application->ShowException(&E);
  }
  return 0;
}
