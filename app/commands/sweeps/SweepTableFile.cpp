/*
 * The first call writes the whole table through an AtomicFile and keeps it open in file_; later
 * calls add only the rows from rows_ on, so earlier entries of `lines` must not change.
 */
#include "app/commands/sweeps/SweepTableFile.h"

#include "app/files/AtomicFile.h"

void SweepTableFile::Keep(const TSweepTableFormat& format, const std::vector<std::string>& lines) {
  std::string cutShort = CutShortLine(lines.size(), format.points);
  if (!file_) {
    const std::string text = SweepTableText(format, lines);
    AtomicFile whole(path_);
    whole.Write(text);
    file_.emplace(whole.CommitKeepingOpen(), path_, text.size(), std::move(cutShort));
  } else {
    std::string rows;
    for (std::size_t i = rows_; i < lines.size(); ++i) rows += lines[i];
    file_->Grow(rows, std::move(cutShort));
  }
  rows_ = lines.size();
}
