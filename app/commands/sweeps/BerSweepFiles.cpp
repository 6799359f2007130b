#include "app/commands/sweeps/BerSweepFiles.h"

#include <algorithm>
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

// Refuses a regular file that another sweep is writing, and keeps others from it until the end.
void LockAgainstOtherSweeps(std::optional<WriterLock>& lock, const std::string& name) {
  if (!lock.emplace(name).Take())
    throw FileWriteError("cannot write " + QuotedForMessage(name) + ": another sweep is writing it");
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
  if (csvDevice_ && csvDevice_->IsReplacedWhole()) {
    csvDevice_.reset();
    table_.emplace(outFile_);
  }
  if (plotDevice_ && plotDevice_->IsReplacedWhole()) plotDevice_.reset();
  keepsTable_ = table_.has_value();
  if (table_) LockAgainstOtherSweeps(outLock_, outFile_);
  if (!plotFile_.empty() && !plotDevice_) LockAgainstOtherSweeps(plotLock_, plotFile_);
}

void BerSweepFiles::Keep(const TSweepTableFormat& format, const std::vector<std::string>& lines,
                         const DrawSweepFigure& draw) {
  if (table_) {
    table_->Keep(format, lines);
    rowsKept_ = lines.size();
  }
  if (!plotFile_.empty() && !plotDevice_) KeepFigure(draw);
}

void BerSweepFiles::KeepFigure(const DrawSweepFigure& draw) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  if (nextFigure_ && start < *nextFigure_) return;
  BerOutputFile plot(plotFile_);
  draw(plot);
  plot.Commit();
  const Clock::time_point end = Clock::now();
  // Drawing takes at most a fifth of the sweep's time, however large the figure grows.
  nextFigure_ = end + std::max<Clock::duration>(std::chrono::seconds(1), 4 * (end - start));
}

void BerSweepFiles::Conclude(const std::string& table, bool anyRows, const DrawSweepFigure& draw, std::ostream& out) {
  table_.reset();
  std::optional<BerOutputFile> csv, plot;
  BerOutputFile* csvFile = csvDevice_ ? &*csvDevice_ : nullptr;
  if (!outFile_.empty() && !csvDevice_ && anyRows) csvFile = &csv.emplace(outFile_);
  BerOutputFile* plotFile = plotDevice_ && anyRows ? &*plotDevice_ : nullptr;
  if (!plotFile_.empty() && !plotDevice_ && anyRows) plotFile = &plot.emplace(plotFile_);
  if (plotFile) draw(*plotFile);
  if (csvFile) csvFile->Write(table);
  if (outFile_.empty()) {
    out << table << std::flush;
    if (!out) throw FileWriteError("cannot write the table to standard output");
  }
  CommitTogether({csvFile, plotFile});
  if (!plotFile_.empty()) ReleaseFontCaches();
}
