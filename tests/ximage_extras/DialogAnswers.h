#pragma once
// Stands in for the user of every open-file dialog while it lives: answers
// each Execute with the next prepared answer (cancel once they run out) and
// keeps what each dialog showed.

#include <deque>
#include <vector>

#include "platform/Dialogs.h"

struct ShownDialog {
  AnsiString Title, Filter, FileName, InitialDir, StartDirectory;
  TOpenOptions Options;
  const TComponent* Owner;
};

class DialogAnswers {
 public:
  DialogAnswers() {
    previous_ = SetOpenDialogHook([this](const TOpenDialog& dialog) -> TOpenDialogAnswer {
      shown.push_back({dialog.Title, dialog.Filter, dialog.FileName, dialog.InitialDir, dialog.StartDirectory(),
                       dialog.Options, dialog.Owner()});
      if (answers_.empty()) return std::nullopt;
      TOpenDialogAnswer next = answers_.front();
      answers_.pop_front();
      return next;
    });
  }
  ~DialogAnswers() { SetOpenDialogHook(previous_); }
  DialogAnswers(const DialogAnswers&) = delete;
  DialogAnswers& operator=(const DialogAnswers&) = delete;

  void Choose(const AnsiString& path) { answers_.push_back(path); }
  void Cancel() { answers_.push_back(std::nullopt); }

  std::vector<ShownDialog> shown;

 private:
  std::deque<TOpenDialogAnswer> answers_;
  TOpenDialogHook previous_;
};
