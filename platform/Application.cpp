#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/FltkSupport.h"
#include "platform/Forms.h"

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

// A red disc with a white cross: the error icon.
class TErrorIcon : public Fl_Widget {
 public:
  TErrorIcon(int x, int y, int size) : Fl_Widget(x, y, size, size) {}
  void draw() override {
    fl_color(fl_rgb_color(204, 0, 0));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID, 3);
    int m = w() / 3;
    fl_line(x() + m, y() + m, x() + w() - m, y() + h() - m);
    fl_line(x() + w() - m, y() + m, x() + m, y() + h() - m);
    fl_line_style(0);
  }
};

void ShowErrorBox(const AnsiString& title, const AnsiString& message) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  EnsureDisplay();
  std::string text = AnsiToUtf8(message);
  fl_font(FL_HELVETICA, 12);
  int tw = 320, th = 0;
  fl_measure(text.c_str(), tw, th, 0);
  tw = std::max(tw, 160);
  const int w = tw + 90, h = std::max(th, 32) + 70;
  Fl_Window box(w, h);
  box.copy_label(AnsiToUtf8(title).c_str());
  new TErrorIcon(16, 16, 32);
  auto* label = new Fl_Box(64, 16, tw, std::max(th, 32), nullptr);
  label->copy_label(text.c_str());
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

TApplication* CreateApplication() {
  // Lives as long as the process; it owns the forms.
  static TApplication application(nullptr);
  return &application;
}

}  // namespace

TApplication* Application = CreateApplication();

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), Title(DefaultTitle()) {}

TApplication::~TApplication() {
  DestroyComponents();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  // Without a face the forms cannot show their text: say what to install, once.
  if (!ProgramFontsAvailable()) {
    std::fprintf(stderr, "%s: no usable font found; install the Debian package fonts-liberation\n", Title.c_str());
    std::exit(1);
  }
  EnsureDisplay();
}

void TApplication::Adopt(TForm* form) {
  if (!MainForm) MainForm = form;
  form->AfterConstruction();
}

void TApplication::Run() {
  if (!MainForm) return;
  MainForm->Show();
  while (MainForm->Showing()) Fl::wait();
}

void TApplication::ShowException(const std::exception* E) { ShowErrorBox(Title, E ? E->what() : "Unknown error"); }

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

void RunHandler(const TNotifyEvent& handler, TObject* sender) {
  if (!handler) return;
  try {
    handler(sender);
  } catch (...) {
    Application->HandleException(sender);
  }
}
