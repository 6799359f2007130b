// A small program on the platform layer whose click handler fails on its first
// press: it shows that a failing handler is reported and the window goes on.

#include <cstdio>
#include <stdexcept>

#include "platform/Application.h"
#include "platform/Forms.h"

class TProbeForm : public TForm {
 public:
  TButton* Button1;
  void Button1Click(TObject*) {
    std::printf("click %d\n", ++clicks_);
    std::fflush(stdout);
    if (clicks_ == 1)
      throw std::runtime_error("the first run failed in \x1b]0;dir\a");  // a folder named with ESC and BEL
  }
  explicit TProbeForm(TComponent* Owner);

 private:
  int clicks_ = 0;
};

namespace {

const char kLayout[] =
    "object ProbeForm: TProbeForm\n"
    "  Caption = 'Handler Failure Probe'\n"
    "  ClientWidth = 200\n"
    "  ClientHeight = 100\n"
    "  Position = poDesktopCenter\n"
    "  object Button1: TButton\n"
    "    Left = 60\n"
    "    Top = 40\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Caption = '&Run'\n"
    "    OnClick = Button1Click\n"
    "  end\n"
    "end\n";

const TFormClass& ProbeClass() {
  static const TFormClass published = TPublished<TProbeForm>("TProbeForm", kLayout)
                                          .Field("Button1", &TProbeForm::Button1)
                                          .Method("Button1Click", &TProbeForm::Button1Click);
  return published;
}

}  // namespace

TProbeForm::TProbeForm(TComponent* Owner) : TForm(Owner, ProbeClass()) {}

TProbeForm* ProbeForm = nullptr;

int main() {
  try {
    Application->Initialize();
    Application->CreateForm(ProbeForm);
    Application->Run();
  } catch (const std::exception& E) {
    Application->ShowException(&E);
  }
  return 0;
}
