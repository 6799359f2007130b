#include "platform/FileChooser.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_File_Browser.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/DisplayScale.h"
#include "platform/FileFilter.h"
#include "platform/FltkSupport.h"
#include "platform/MessageBox.h"

namespace {

// The chooser keeps its window to itself; while shown it is the modal window.
void PinChooserSize() {
  if (Fl_Window* window = Fl::modal()) window->size_range(window->w(), window->h(), window->w(), window->h());
}

// The name typed into the chooser, taken as typed. The chooser's own handling
// of its name field completes names while they are typed and moves the cursor
// in the middle of typing, so the field reports to us instead, on Enter only.
struct TTypedName {
  Fl_File_Chooser* chooser = nullptr;
  Fl_File_Input* field = nullptr;
  std::optional<std::string> confirmed;
};

Fl_File_Input* FindNameField(Fl_Group* group) {
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* child = group->child(i);
    if (auto* field = dynamic_cast<Fl_File_Input*>(child)) return field;
    if (Fl_Group* inner = child->as_group())
      if (Fl_File_Input* field = FindNameField(inner)) return field;
  }
  return nullptr;
}

// Enter in the name field: a folder is opened, any other name is the choice.
void NameEntered(Fl_Widget*, void* data) {
  auto* typed = static_cast<TTypedName*>(data);
  const std::string text = typed->field->value();
  if (text.empty()) return;
  std::filesystem::path path(text);
  if (path.is_relative() && typed->chooser->directory())
    path = std::filesystem::path(typed->chooser->directory()) / path;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    typed->chooser->directory(path.lexically_normal().string().c_str());
    typed->field->value("");
    return;
  }
  typed->confirmed = text;
  typed->chooser->hide();
}

void TakeTypedNamesAsTyped(Fl_File_Chooser& chooser, TTypedName& typed) {
  Fl_Window* window = chooser.newButton->window();
  typed.chooser = &chooser;
  typed.field = window ? FindNameField(window) : nullptr;
  if (!typed.field) return;
  typed.field->callback(NameEntered, &typed);
  typed.field->when(FL_WHEN_ENTER_KEY_ALWAYS);
}

// Places, sizes and fonts of a widget and everything in it times s. Each takes
// its own new geometry (a group's resize would move its children as well);
// groups then take their children's new places as the ones to resize from.
void ScaleWidget(Fl_Widget& widget, int s) {
  widget.Fl_Widget::resize(widget.x() * s, widget.y() * s, widget.w() * s, widget.h() * s);
  widget.labelsize(widget.labelsize() * s);
  if (auto* input = dynamic_cast<Fl_Input_*>(&widget)) input->textsize(input->textsize() * s);
  if (auto* menu = dynamic_cast<Fl_Menu_*>(&widget)) menu->textsize(menu->textsize() * s);
  if (auto* files = dynamic_cast<Fl_File_Browser*>(&widget)) files->iconsize(static_cast<uchar>(files->iconsize() * s));
  if (auto* browser = dynamic_cast<Fl_Browser_*>(&widget)) browser->textsize(browser->textsize() * s);
  Fl_Group* group = widget.as_group();
  if (!group) return;
  for (int i = 0; i < group->children(); ++i) ScaleWidget(*group->child(i), s);
  group->init_sizes();
}

// The chooser's window at the dialogs' scale. Its own widgets sit at window
// coordinates, so scaling every place by s scales the whole layout.
void ScaleChooser(Fl_File_Chooser& chooser) {
  const int s = DialogScale();
  Fl_Window* window = chooser.newButton->window();
  if (s == 1 || !window) return;
  const int width = window->w(), height = window->h();
  for (int i = 0; i < window->children(); ++i) ScaleWidget(*window->child(i), s);
  window->init_sizes();
  window->Fl_Widget::resize(window->x(), window->y(), width * s, height * s);
}

// The caption the chooser and its boxes show.
AnsiString Caption(const TOpenDialog& dialog) { return dialog.Title.empty() ? dialog.DefaultTitle() : dialog.Title; }

// Under ofOverwritePrompt, whether the user agrees to replace an existing file;
// No is the default answer.
bool MayReplace(const TOpenDialog& dialog, const AnsiString& path) {
  std::error_code error;
  if (!(dialog.Options & ofOverwritePrompt) || !std::filesystem::exists(path, error)) return true;
  const AnsiString question = path + " already exists.\nDo you want to replace it?";
  return ShowMessageBox("Confirm " + Caption(dialog), question, TBoxIcon::Question, TBoxButtons::YesNo,
                        TBoxAnswer::No) == TBoxAnswer::Yes;
}

void RunModal(Fl_File_Chooser& chooser, bool sizable) {
  chooser.show();
  if (!sizable) PinChooserSize();
  while (chooser.shown()) Fl::wait();
}

}  // namespace

TOpenDialogAnswer RunFileChooser(const TOpenDialog& dialog) {
  EnsureDisplay();
  const std::string title = AnsiToUtf8(Caption(dialog));
  const std::string filter = AnsiToUtf8(ChooserFilter(dialog.Filter));
  const int type = (dialog.Options & ofFileMustExist) ? Fl_File_Chooser::SINGLE : Fl_File_Chooser::CREATE;
  Fl_File_Chooser chooser(dialog.StartDirectory().c_str(), filter.c_str(), type, title.c_str());
  // The preview reads the selected file, and would wait forever on a FIFO.
  chooser.preview(0);
  if (dialog.FilterIndex > 1) chooser.filter_value(dialog.FilterIndex - 1);
  if (!dialog.FileName.empty()) chooser.value(dialog.FullPath(dialog.FileName).c_str());
  TTypedName typed;
  TakeTypedNamesAsTyped(chooser, typed);
  ScaleChooser(chooser);
  for (;;) {
    typed.confirmed.reset();
    RunModal(chooser, dialog.Options & ofEnableSizing);
    const char* chosen = typed.confirmed ? typed.confirmed->c_str() : chooser.value();
    if (!chosen || !*chosen) return std::nullopt;
    std::filesystem::path path(chosen);
    if (path.is_relative() && chooser.directory()) path = std::filesystem::path(chooser.directory()) / path;
    const AnsiString full = dialog.ChosenPath(path.lexically_normal().string());
    const AnsiString refusal = dialog.Refusal(full);
    if (refusal.empty() && MayReplace(dialog, full)) return full;
    if (!refusal.empty()) ShowMessageBox(Caption(dialog), refusal, TBoxIcon::Error);
    chooser.value(full.c_str());
  }
}
