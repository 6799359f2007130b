#include "app/commands/sweeps/BerSweepFiles.h"

#include <filesystem>
#include <ostream>

#include "app/commands/figures/BerPlot.h"
#include "app/files/AtomicFile.h"
#include "messages/MessageText.h"

namespace {

// Temporaries are written beside the file a link leads to, so that is where they are left behind.
void RemoveAbandonedTemporariesBeside(const std::string& file) {
  if (!file.empty()) RemoveAbandonedTemporaries(WriteTarget(file).parent_path());
}

}  // namespace

BerSweepFiles::BerSweepFiles(const std::string& outFile, const std::string& plotFile)
    : outFile_(outFile), plotFile_(plotFile) {
  RemoveAbandonedTemporariesBeside(outFile_);
  RemoveAbandonedTemporariesBeside(plotFile_);
  if (!outFile_.empty()) csvDevice_.emplace(outFile_);
  if (!plotFile_.empty()) plotDevice_.emplace(plotFile_);
  if (csvDevice_ && plotDevice_ && csvDevice_->IsSameFileAs(*plotDevice_))
    throw FileWriteError("--out " + QuotedForMessage(outFile_) + " and --plot " + QuotedForMessage(plotFile_) +
                         " name the same file");
  // A regular file is written anew at every point; its temporary of the check goes.
  if (csvDevice_ && csvDevice_->IsReplacedWhole()) csvDevice_.reset();
  if (plotDevice_ && plotDevice_->IsReplacedWhole()) plotDevice_.reset();
}

void BerSweepFiles::Keep(const std::string& table, const DrawSweepFigure& draw) { Write(table, true, draw, nullptr); }

void BerSweepFiles::Conclude(const std::string& table, bool anyRows, const DrawSweepFigure& draw, std::ostream& out) {
  Write(table, anyRows, draw, &out);
  if (!plotFile_.empty()) ReleaseFontCaches();
}

void BerSweepFiles::Write(const std::string& table, bool anyRows, const DrawSweepFigure& draw, std::ostream* out) {
  const bool last = out != nullptr;
  if (!anyRows && !last) return;
  std::optional<BerOutputFile> csv, plot;
  BerOutputFile* csvFile = nullptr;
  BerOutputFile* plotFile = nullptr;
  if (csvDevice_) csvFile = last ? &*csvDevice_ : nullptr;
  else if (!outFile_.empty() && anyRows) csvFile = &csv.emplace(outFile_);
  if (plotDevice_) plotFile = last && anyRows ? &*plotDevice_ : nullptr;
  else if (!plotFile_.empty() && anyRows) plotFile = &plot.emplace(plotFile_);
  if (plotFile) draw(*plotFile);
  if (csvFile) csvFile->Write(table);
  if (last && outFile_.empty()) {
    *out << table << std::flush;
    if (!*out) throw FileWriteError("cannot write the table to standard output");
  }
  CommitTogether({csvFile, plotFile});
}
