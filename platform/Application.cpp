#include "platform/Application.h"

#include <FL/Fl.H>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "messages/MessageText.h"
#include "platform/DisplayScale.h"
#include "platform/EventHandler.h"
#include "platform/FltkSupport.h"
#include "platform/MessageBox.h"

namespace {

// The program file's name without its extension.
AnsiString DefaultTitle() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "Application";
  AnsiString name(path, static_cast<std::size_t>(length));
  name = name.substr(name.rfind('/') + 1);
  auto dot = name.rfind('.');
  return dot == AnsiString::npos || dot == 0 ? name : name.substr(0, dot);
}

void ShowErrorBox(const AnsiString& title, const AnsiString& message) {
  // The copy on standard error is one line that sends no terminal codes, as every error line is.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), EscapedForMessage(message).c_str());
  ShowMessageBox(title, message, TBoxIcon::Error);
}

TApplication* CreateApplication() {
  // Exceptions from handlers that forms and controls run come back here. Set
  // first: the hook then outlives the application, whose destructor clears it.
  SetHandlerFailureHook([](TObject* sender) { Application->HandleException(sender); });
  // Lives as long as the process; it owns the forms.
  static TApplication application(nullptr);
  return &application;
}

}  // namespace

TApplication* Application = CreateApplication();

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), Title(DefaultTitle()) {}

TApplication::~TApplication() {
  DestroyComponents();
  if (Application != this) return;
  SetHandlerFailureHook(nullptr);
  Application = nullptr;
}

void TApplication::Initialize() {
  // The display first: without one the program ends before fontconfig is loaded.
  EnsureDisplay();
  // Without a face the forms cannot show their text: say what to install, once.
  if (!ProgramFontsAvailable()) {
    std::fprintf(stderr, "%s: no usable font found; install the Debian package fonts-liberation\n", Title.c_str());
    std::exit(1);
  }
}

void TApplication::Adopt(TForm* form) {
  if (!MainForm) MainForm = form;
  // Forms shown from OnCreate already carry the program's title and icon.
  form->SetWindowIdentity(WindowIdentity());
  form->AfterConstruction();
  // Dialogs and message boxes are drawn at the main form's scale.
  if (form == MainForm) SetDialogScale(form->Scale());
}

void TApplication::Run() {
  if (!MainForm) return;
  // Title and icon may have been set since the form was created.
  MainForm->SetWindowIdentity(WindowIdentity());
  MainForm->Show();
  while (MainForm->Showing()) Fl::wait();
}

void TApplication::ProcessMessages() { Fl::check(); }

void TApplication::ShowException(const std::exception* E) { ShowErrorBox(Title, E ? E->what() : "Unknown error"); }

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags) {
  const TBoxIcon icon = (Flags & MB_ICONERROR)      ? TBoxIcon::Error
                        : (Flags & MB_ICONQUESTION) ? TBoxIcon::Question
                                                    : TBoxIcon::Information;
  if ((Flags & 0x0F) != MB_YESNO) {
    ShowMessageBox(Caption, Text, icon);
    return IDOK;
  }
  const TBoxAnswer preferred = (Flags & MB_DEFBUTTON2) ? TBoxAnswer::No : TBoxAnswer::Yes;
  return ShowMessageBox(Caption, Text, icon, TBoxButtons::YesNo, preferred) == TBoxAnswer::Yes ? IDYES : IDNO;
}

void TApplication::HandleException(TObject* Sender) {
  try {
    throw;
  } catch (const std::exception& e) {
    if (OnException) OnException(Sender, e);
    else ShowException(&e);
  } catch (...) {
    Exception unknown("Unknown exception");
    if (OnException) OnException(Sender, unknown);
    else ShowException(&unknown);
  }
}
