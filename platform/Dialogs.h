#pragma once
// Common dialogs of the class library: the open-file and save-file dialogs. The
// program sets the current-directory switch and saves its picture through the
// save dialog; the open dialog serves the image component's palette loading,
// which the component offers and the program does not call.

#include <functional>
#include <optional>

#include "platform/Classes.h"

// When set, an open-file dialog that has no initial directory starts in the
// process's current directory.
extern bool ForceCurrentDirectory;

enum TOpenOption : unsigned {
  ofHideReadOnly = 1,      // no "open as read-only" check box (this chooser never has one)
  ofEnableSizing = 2,      // the dialog window can be resized
  ofFileMustExist = 4,     // only the name of an existing file is accepted
  ofPathMustExist = 8,     // only a name in an existing folder is accepted
  ofNoChangeDir = 16,      // a confirmed choice leaves the current directory alone
  ofOverwritePrompt = 32,  // the name of an existing file is taken only once the user agrees to replace it
};
using TOpenOptions = unsigned;

// Lets the user choose a file to open, in a modal window.
class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* AOwner);
  static const char* ClassName() { return "TOpenDialog"; }
  // The caption shown while Title is empty.
  virtual AnsiString DefaultTitle() const { return "Open"; }

  // The window's caption; empty shows DefaultTitle().
  AnsiString Title;
  // File types as description|pattern pairs, patterns separated by ';':
  // "Palette files (*.pal)|*.PAL". Patterns match without regard to case.
  AnsiString Filter;
  // The 1-based file type shown first.
  int FilterIndex = 1;
  // In: the name proposed (with or without a folder). Out: the full path chosen.
  AnsiString FileName;
  // Where the dialog starts; empty: see StartDirectory.
  AnsiString InitialDir;
  TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
  // Added, after a dot, to a confirmed name that has no extension ("png").
  AnsiString DefaultExt;

  // Shows the dialog and waits. True when the user confirmed a name: FileName
  // then holds its full path and, without ofNoChangeDir, the current directory
  // becomes the folder it is in. False when cancelled; FileName is unchanged.
  bool Execute();

  // The folder the dialog opens in: InitialDir if set; otherwise the current
  // directory under ForceCurrentDirectory; otherwise the folder of this
  // process's last confirmed choice, or the user's home folder before any.
  // A folder that no longer exists is passed over for the next one.
  AnsiString StartDirectory() const;
  // A chosen name as a full path: a relative one is taken in StartDirectory.
  AnsiString FullPath(const AnsiString& name) const;
  // A chosen name as the path the dialog confirms: its full path, with
  // DefaultExt added when it has no extension.
  AnsiString ChosenPath(const AnsiString& name) const;
  // Why the dialog would refuse a chosen path under Options; empty if it accepts it.
  AnsiString Refusal(const AnsiString& path) const;
};

// Lets the user choose a name to save a file under: the chooser takes a name
// that does not exist yet (unless ofFileMustExist is set), and with
// ofOverwritePrompt asks before it takes the name of an existing file.
class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
  static const char* ClassName() { return "TSaveDialog"; }
  AnsiString DefaultTitle() const override { return "Save As"; }
};

// What the user chose: a path, or nothing for a cancelled dialog.
using TOpenDialogAnswer = std::optional<AnsiString>;
// A stand-in for the user: while installed, every Execute asks it instead of
// showing a window. It sees the dialog as set up (Title, Filter, FileName,
// Options, StartDirectory). A relative answer is taken relative to the start
// directory; an answer the dialog refuses counts as a cancelled dialog. An
// answer is the user's last word: under ofOverwritePrompt nothing more is asked.
using TOpenDialogHook = std::function<TOpenDialogAnswer(const TOpenDialog& dialog)>;
// Installs a hook (an empty one removes it) and returns the one it replaces.
TOpenDialogHook SetOpenDialogHook(TOpenDialogHook hook);
