#include "tests/gui_extras/TextProbe.h"

#include "platform/Application.h"

namespace {

// Set once by RunTextProbe before the form is made.
const char* probeLayout = nullptr;
void (*probeDrawing)(TTextForm&) = nullptr;

const TFormClass& Published() {
  static const TFormClass published = TPublished<TTextForm>("TTextForm", probeLayout)
                                          .Field("xmg", &TTextForm::xmg)
                                          .Method("FormCreate", &TTextForm::FormCreate);
  return published;
}

TTextForm* TextForm = nullptr;

}  // namespace

TTextForm::TTextForm(TComponent* Owner) : TForm(Owner, Published()) {}

void TTextForm::FormCreate(TObject*) { probeDrawing(*this); }

int RunTextProbe(const char* layout, void (*draw)(TTextForm&)) {
  probeLayout = layout;
  probeDrawing = draw;
  try {
    Application->Initialize();
    Application->CreateForm(TextForm);
    Application->Run();
  } catch (const std::exception& E) {
    Application->ShowException(&E);
  }
  return 0;
}
