#pragma once
// The application object: creates the forms, hands them the program's title
// and icon, runs the message loop and shows exceptions.

#include <exception>
#include <functional>
#include <new>
#include <span>
#include <vector>

#include "platform/Forms.h"

// Message box flags and answers.
constexpr int MB_OK = 0x00;
constexpr int MB_YESNO = 0x04;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_DEFBUTTON2 = 0x100;  // the second button (No) is the default, not the first
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Opens the display connection. Ends the process with exit code 1 and one
  // line on standard error when fontconfig finds no face for the forms' text.
  void Initialize();

  // Stores the new form in Reference before constructing it, and writes null
  // back if construction fails. The first form becomes the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    void* memory = ::operator new(sizeof(T));
    Reference = static_cast<T*>(memory);
    try {
      new (memory) T(this);
    } catch (...) {
      Reference = nullptr;
      ::operator delete(memory);
      throw;
    }
    Adopt(Reference);
  }

  // Shows the main form and processes messages until it is closed.
  void Run();
  // Handles the messages waiting, and returns without waiting for more.
  void ProcessMessages();
  // The standard error box: error icon, the message, the title as caption, OK.
  void ShowException(const std::exception* E);
  // A modal box captioned Caption showing Text, at the main form's scale.
  // Flags pick the buttons (MB_OK, MB_YESNO), the default one (MB_DEFBUTTON2)
  // and the icon (MB_ICONERROR, MB_ICONQUESTION, MB_ICONINFORMATION). Returns
  // the button pressed: IDOK, IDYES or IDNO (also Escape in a Yes/No box).
  int MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags);
  // Shows the exception being handled (call from a catch block).
  void HandleException(TObject* Sender);

  AnsiString Title;
  // The program's icon for its windows and the task bar: XPM image data.
  const char* const* Icon = nullptr;
  // The same icon drawn at several sizes; when given, windows carry these (the
  // desktop picks the size it shows) instead of Icon.
  std::vector<TIconImage> IconImages;
  // Title and icon as the forms' windows take them.
  TWindowIdentity WindowIdentity() const { return {Title, Icon, IconImages}; }
  TForm* MainForm = nullptr;
  // When set, exceptions go here instead of to the error box.
  std::function<void(TObject* Sender, const std::exception& E)> OnException;

 private:
  void Adopt(TForm* form);
};

extern TApplication* Application;
