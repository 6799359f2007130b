// Started in the folder given as its argument, shows a form with an image
// component and runs its LoadPalette in the real open-file dialog. When the
// dialog has closed it prints the chosen name, the palette table (hex, 1024
// bytes) and the current directory on standard output, and ends.

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "ximage/Ximage3.h"

namespace {

const char kLayout[] = R"(object DialogForm: TDialogForm
  Left = 0
  Top = 0
  BorderStyle = bsSingle
  Caption = 'Palette Dialog Probe'
  ClientHeight = 120
  ClientWidth = 200
  Color = clBtnFace
  OldCreateOrder = False
  OnCreate = FormCreate
  object xmg: TXImage3
    Left = 8
    Top = 8
    Width = 64
    Height = 64
  end
end
)";

class TDialogForm : public TForm {
 public:
  TXImage3* xmg = nullptr;

  explicit TDialogForm(TComponent* Owner) : TForm(Owner, Published()) {}

  void FormCreate(TObject*) { ForceCurrentDirectory = true; }

 private:
  static const TFormClass& Published() {
    static const TFormClass published = TPublished<TDialogForm>("TDialogForm", kLayout)
                                            .Field("xmg", &TDialogForm::xmg)
                                            .Method("FormCreate", &TDialogForm::FormCreate);
    return published;
  }
};

TDialogForm* DialogForm = nullptr;

void PrintPalette(const TXImage3& image) {
  std::printf("PalFileName=%s\nPalTable=", image.PalFileName.c_str());
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.PalTable);
  for (std::size_t i = 0; i < sizeof image.PalTable; ++i) std::printf("%02x", bytes[i]);
  std::printf("\nCurrentDirectory=%s\n", std::filesystem::current_path().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && ::chdir(argv[1]) != 0) return 2;
  try {
    Application->Initialize();
    Application->CreateForm(DialogForm);
    DialogForm->Show();
    DialogForm->xmg->LoadPalette();
    PrintPalette(*DialogForm->xmg);
  } catch (const std::exception& E) {
    Application->ShowException(&E);
  }
  return 0;
}
