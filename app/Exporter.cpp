/*
 * Makes a series of runs and writes them as two tables and, if asked, one picture per run.
 * ExportRuns reuses one plot buffer and one record: each run overwrites the last, so its picture
 * and rows must be written before the next is drawn. Failures leave as exceptions, and the tables
 * get their final names only after the last run.
 */
#include "app/Exporter.h"

#include <array>
#include <cstring>
#include <optional>
#include <system_error>

#include "app/AtomicFile.h"
#include "app/CsvFiles.h"
#include "app/PngFile.h"
#include "channel/PlotBuffer.h"
#include "channel/Run.h"

namespace {

namespace fs = std::filesystem;

void MakeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // Catches a path that exists but is no folder, so the error names the folder and not the first
  // file in it.
  if (!error && !fs::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
  if (error) throw FileWriteError("Cannot create folder " + folder.string() + ": " + error.message());
}

// The program's palette: its eight colours at their indices, every other entry black.
std::array<PngColour, 256> ProgramPalette() {
  std::array<PngColour, 256> palette{};
  for (const plot::TPaletteEntry& entry : plot::kPalette)
    palette[entry.index] = {entry.colour.red, entry.colour.green, entry.colour.blue};
  return palette;
}

// Writes each run's plot, drawn into `buffer`, as the window shows it: the top row first.
class PictureWriter {
 public:
  PictureWriter(fs::path folder, long runs, TPlotBuffer& buffer)
      : folder_(std::move(folder)), runs_(runs), palette_(ProgramPalette()) {
    // The buffer's row 0 is the bottom of the plot, so picture row 0 points to buffer row 399.
    // These are pointers, not copies: Write sees whatever the buffer holds at that moment, and the
    // buffer must outlive this object.
    for (int row = 0; row < plot::kHeight; ++row) topFirst_[row] = buffer.ScanTable()[plot::kHeight - 1 - row];
  }
  void Write(long run) {
    WritePng(
        folder_ / PictureName(run, runs_),
        {.width = plot::kWidth, .height = plot::kHeight, .channels = 1, .rows = topFirst_.data(), .palette = palette_});
  }

 private:
  fs::path folder_;
  long runs_;
  std::array<PngColour, 256> palette_;
  std::array<const std::uint8_t*, plot::kHeight> topFirst_{};
};

}  // namespace

std::string PictureName(long run, long runs) {
  // At least four digits, more when the last run needs them, so that names sort in run order: run
  // 7 of 12 is "run-0007.png", run 7 of 12000 is "run-00007.png".
  const int width = std::max<int>(4, static_cast<int>(std::to_string(runs).size()));
  std::string number = std::to_string(run);
  if (static_cast<int>(number.size()) < width) number.insert(0, width - number.size(), '0');
  return "run-" + number + ".png";
}

void ExportRuns(const ExportRequest& request, const ExportProgress& progress) {
  MakeFolder(request.folder);
  // Both tables are opened before the first run, so a folder that cannot be written to fails at
  // once.
  RunsCsv runs(request.folder / "runs.csv");
  WaveformCsv waveform(request.folder / "waveform.csv");
  TPlotBuffer plot;
  // Declared after plot, so it is destroyed before the buffer it points into.
  std::optional<PictureWriter> pictures;
  if (request.pictures) pictures.emplace(request.folder, request.runs, plot);
  TRunSeries series;
  TRunRecord run;
  for (long number = 1; number <= request.runs; ++number) {
    series.Next(run, plot.ScanTable());
    if (pictures) pictures->Write(number);
    runs.Add(number, run.rawBits, run.precodedBits, run.nrziBits, run.sampledValues);
    waveform.Add(number, run.waveform);
    if (progress) progress(number);
  }
  runs.Commit();
  waveform.Commit();
}
