// A form whose creation handler shows a grey buffer in its image component and
// then writes one text on the image's canvas in "Courier New", horizontally and
// turned by SetFontAngle to 900, and the same text horizontally on the form's
// own canvas for comparison. Each drawing is black on a white box.

#include "platform/Application.h"
#include "platform/Forms.h"
#include "tests/gui_extras/ImageTextLayout.h"
#include "ximage/Ximage3.h"

namespace {

const char kLayout[] = R"(object TextForm: TTextForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Image Text Probe'
  ClientHeight = 360
  ClientWidth = 640
  Color = clBtnFace
  Font.Charset = ANSI_CHARSET
  Font.Color = clWindowText
  Font.Height = -16
  Font.Name = 'Courier New'
  Font.Style = []
  OldCreateOrder = False
  OnCreate = FormCreate
  object xmg: TXImage3
    Left = 20
    Top = 60
    Width = 600
    Height = 280
  end
end
)";

class TTextForm : public TForm {
 public:
  TXImage3* xmg = nullptr;

  explicit TTextForm(TComponent* Owner) : TForm(Owner, Published()) {}

  void FormCreate(TObject*) {
    using namespace image_text;
    ShowGreyBuffer();
    TCanvas* form = Canvas;
    form->Brush->Color = clWhite;
    form->Font->Color = clBlack;
    form->TextOut(kFormX, kFormY, kText);

    TCanvas* image = xmg->Canvas;
    image->Font->Assign(*Font);
    image->Font->Color = clBlack;
    image->Brush->Color = clWhite;
    image->TextOut(kFlatX, kFlatY, kText);
    xmg->SetFontAngle(image, 900);
    image->TextOut(kTurnedX, kTurnedY, kText);
  }

 private:
  void ShowGreyBuffer() {
    using namespace image_text;
    xmg->PalTable[1] = {kGrey, kGrey, kGrey, 0};
    xmg->AssignPalette(0);
    xmg->ResizeBmp(0, kImageWidth, kImageHeight);
    for (int y = 0; y < kImageHeight; ++y)
      for (int x = 0; x < kImageWidth; ++x) xmg->ScanTable[0][y][x] = 1;
    xmg->Canvas->Draw(0, 0, xmg->Bmp[0]);
  }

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
