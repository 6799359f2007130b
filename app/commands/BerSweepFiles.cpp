/*
 * Keeps the table and the figure of a running sweep up to date on disk. The constructor tries both
 * targets, Keep is called with the points so far, and Conclude makes the last write. Both go
 * through Write, which picks the targets that are due, fills them, and commits them together at
 * the end.
 */
#include "app/commands/BerSweepFiles.h"

#include <filesystem>
#include <ostream>

#include "app/commands/BerPlot.h"
#include "app/files/AtomicFile.h"
#include "app/text/MessageText.h"

namespace {

void RemoveAbandonedTemporariesBeside(const std::string& file) {
  if (!file.empty()) RemoveAbandonedTemporaries(std::filesystem::path(file).parent_path());
}

}  // namespace

void BerSweepTable::Add(const BerRow& row) {
  rows.push_back(row);
  lines.push_back(BerCsvRow(row));
}

// A shard carries its meta lines even when complete, because merging needs to know which sweep it
// belongs to.
std::string BerSweepTable::Text(const BerRequest& request, std::size_t points, bool meta) const {
  const bool cutShort = rows.size() < points;
  std::string text = meta || cutShort || request.shard ? BerMetaLines(request) : std::string();
  text += kBerCsvHeader;
  text += '\n';
  for (const std::string& line : lines) text += line;
  if (cutShort) text += CutShortLine(rows.size(), points);
  return text;
}

BerSweepFiles::BerSweepFiles(const BerRequest& request) : request_(request) {
  RemoveAbandonedTemporariesBeside(request.outFile);
  RemoveAbandonedTemporariesBeside(request.plotFile);
  if (!request.outFile.empty()) csvDevice_.emplace(request.outFile);
  if (!request.plotFile.empty()) plotDevice_.emplace(request.plotFile);
  // Has to come before the resets below, while both outputs are still there to compare.
  if (csvDevice_ && plotDevice_ && csvDevice_->IsSameFileAs(*plotDevice_))
    throw FileWriteError("--out " + QuotedForMessage(request.outFile) + " and --plot " +
                         QuotedForMessage(request.plotFile) + " name the same file");
  // A regular file is written anew at every point; its temporary of the check goes.
  if (csvDevice_ && csvDevice_->IsReplacedWhole()) csvDevice_.reset();
  if (plotDevice_ && plotDevice_->IsReplacedWhole()) plotDevice_.reset();
}

void BerSweepFiles::Keep(const BerSweepTable& table, std::size_t points) { Write(table, points, false, nullptr); }

void BerSweepFiles::Conclude(const BerSweepTable& table, std::size_t points, std::ostream& out) {
  Write(table, points, true, &out);
  if (!request_.plotFile.empty()) ReleaseFontCaches();
}

void BerSweepFiles::Write(const BerSweepTable& table, std::size_t points, bool devicesToo, std::ostream* out) {
  // A sweep stopped before its first point leaves the old files as they were.
  const bool nothing = table.rows.empty();
  // Keep has nothing to do without rows. Conclude goes on: a device or standard output then still
  // gets the header and the cut-short line, while regular files and the figure are left alone.
  if (nothing && !devicesToo) return;
  // These own the regular files for this one write; the pointers below aim at them or at the
  // device members, and stay null for an output that is not due.
  std::optional<BerOutputFile> csv, plot;
  BerOutputFile* csvFile = nullptr;
  BerOutputFile* plotFile = nullptr;
  if (csvDevice_) csvFile = devicesToo ? &*csvDevice_ : nullptr;
  else if (!request_.outFile.empty() && !nothing) csvFile = &csv.emplace(request_.outFile);
  if (plotDevice_) plotFile = devicesToo && !nothing ? &*plotDevice_ : nullptr;
  else if (!request_.plotFile.empty() && !nothing) plotFile = &plot.emplace(request_.plotFile);
  const std::string text = table.Text(request_, points, request_.meta);
  if (plotFile) WriteBerPlot(table.rows, *plotFile);
  if (csvFile) csvFile->Write(text);
  if (devicesToo && request_.outFile.empty() && out) {
    *out << text << std::flush;
    // Checked after the flush, since a full disk or a closed pipe may show only when the buffer is
    // written out.
    if (!*out) throw FileWriteError("cannot write the table to standard output");
  }
  // Comes after both writes, so a failure in either one leaves the earlier table and figure in
  // place as a matching pair.
  CommitTogether({csvFile, plotFile});
}
