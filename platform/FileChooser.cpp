#include "platform/FileChooser.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include <filesystem>
#include <string>

#include "platform/FileFilter.h"
#include "platform/FltkSupport.h"

namespace {

// The chooser keeps its window to itself; while shown it is the modal window.
void PinChooserSize() {
  if (Fl_Window* window = Fl::modal()) window->size_range(window->w(), window->h(), window->w(), window->h());
}

void RunModal(Fl_File_Chooser& chooser, bool sizable) {
  chooser.show();
  if (!sizable) PinChooserSize();
  while (chooser.shown()) Fl::wait();
}

}  // namespace

TOpenDialogAnswer RunFileChooser(const TOpenDialog& dialog) {
  EnsureDisplay();
  const std::string title = AnsiToUtf8(dialog.Title.empty() ? dialog.DefaultTitle() : dialog.Title);
  const std::string filter = AnsiToUtf8(ChooserFilter(dialog.Filter));
  const int type = (dialog.Options & ofFileMustExist) ? Fl_File_Chooser::SINGLE : Fl_File_Chooser::CREATE;
  Fl_File_Chooser chooser(dialog.StartDirectory().c_str(), filter.c_str(), type, title.c_str());
  // The preview reads the selected file, and would wait forever on a FIFO.
  chooser.preview(0);
  if (dialog.FilterIndex > 1) chooser.filter_value(dialog.FilterIndex - 1);
  if (!dialog.FileName.empty()) chooser.value(dialog.FullPath(dialog.FileName).c_str());
  for (;;) {
    RunModal(chooser, dialog.Options & ofEnableSizing);
    const char* chosen = chooser.value();
    if (!chosen || !*chosen) return std::nullopt;
    std::filesystem::path path(chosen);
    if (path.is_relative() && chooser.directory()) path = std::filesystem::path(chooser.directory()) / path;
    const AnsiString full = path.lexically_normal().string();
    const AnsiString refusal = dialog.Refusal(full);
    if (refusal.empty()) return full;
    fl_alert("%s", AnsiToUtf8(refusal).c_str());
    chooser.value(full.c_str());
  }
}
