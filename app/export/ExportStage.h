#pragma once
// Where an export writes its files until they are all complete: a staging
// folder ".e2pr4sim-export-XXXXXX" inside the export's folder. Commit then
// moves them over the old files together, so a failure or an interruption
// before it leaves the folder as it was. A name in the folder that is a
// symbolic link is written through: the file it leads to is replaced, and the
// link stays.
//
// The staging folder is locked (flock) for as long as its export lives; a
// killed export's lock goes with its process. A new export removes the
// staging folders nobody holds, and in them only the export's own file names:
// another export's live files and files of other names are never touched.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/export/StagedFiles.h"
#include "app/files/OutputFile.h"

class ExportStage {
 public:
  // In `folder`, which exists; `runs` sets the width of the picture names.
  // Throws FileWriteError.
  ExportStage(const std::filesystem::path& folder, long runs);
  // Without a Commit, removes the staged files and the staging folder.
  ~ExportStage();
  ExportStage(const ExportStage&) = delete;
  ExportStage& operator=(const ExportStage&) = delete;

  // A new file in the staging folder, to be committed as `name`, one of kTableNames.
  OutputFile CreateTable(std::string_view name);
  // The picture of run `run`; runs are begun in order, from 1.
  OutputFile CreatePicture(long run);

  // Moves every staged file, each finished, over the file of its name in the
  // folder, one export's commit at a time. A move that fails puts back the
  // ones before it (where the file system can exchange two files) and throws
  // FileWriteError.
  void Commit();

 private:
  // How a staged file went into the folder: in exchange for the old file of
  // its name (which the staging folder then holds), as a new name, or over
  // the old file with no way back.
  enum class Move : unsigned char { Exchanged, Added, Replaced };

  void MakeStage();
  OutputFile Create(const char* name);
  // The staged files, counted in commit order: the pictures, then the tables.
  long StagedCount() const;
  const char* StagedName(long index, char (&buffer)[kPictureNameSize]) const;
  // Where a staged file goes: its name in the folder, or, where that name is a
  // symbolic link, the file the link leads to (on the same file system), so
  // that the link stays.
  struct Destination {
    int folderFd = -1;  // or AT_FDCWD for a path
    std::string path;
  };
  Destination DestinationOf(const char* name) const;
  Move MoveIntoFolder(const char* name);
  void UndoMoves(const std::vector<Move>& moves);
  void Discard();

  std::filesystem::path folder_;
  StagedFiles files_;
};

// Removes what exports that died left in `folderFd`'s staging folders.
void RemoveAbandonedStages(int folderFd);
