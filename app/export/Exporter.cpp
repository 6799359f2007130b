/*
 * Replays the run series from run 1 and writes each run as CSV rows and, on request, as a picture.
 * A single run record and a single plot buffer serve the whole loop: series.Next refills them,
 * then the picture writer and the tables read them before the next pass. Every file comes from one
 * ExportStage, and its Commit is the last step, so an exception thrown earlier leaves it uncalled.
 */
#include "app/export/Exporter.h"

#include <array>
#include <cstring>
#include <optional>
#include <system_error>

#include "app/export/CsvFiles.h"
#include "app/export/DensityDetectCsv.h"
#include "app/export/DetectCsv.h"
#include "app/export/ExportStage.h"
#include "app/export/IdealTargetDetectCsv.h"
#include "app/files/PngFile.h"
#include "channel/runs/IdealTargetRun.h"
#include "channel/runs/RunDetection.h"
#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/PlotFrame.h"
#include "channel/simulator/Run.h"

namespace {

namespace fs = std::filesystem;

void MakeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // A success from create_directories is checked against what stands at the path, so that
  // something other than a folder there is refused too.
  if (!error && !fs::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
  if (error) throw FileWriteError("Cannot create folder " + folder.string() + ": " + error.message());
}

// The program's palette: its eight colours at their indices, every other entry black.
std::array<PngColour, 256> ProgramPalette() {
  std::array<PngColour, 256> palette{};
  plot::WritePalette(palette);
  return palette;
}

// Writes each run's plot, drawn into `buffer`, as the window shows it: the top row first.
class PictureWriter {
 public:
  PictureWriter(ExportStage& stage, TPlotBuffer& buffer) : stage_(stage), palette_(ProgramPalette()) {
    // Row pointers are copied, not pixels, so later drawing into the buffer shows without another
    // pass here; the buffer must outlive this object. With 400 rows, entry 0 points at scan row
    // 399.
    for (int row = 0; row < plot::kHeight; ++row) topFirst_[row] = buffer.ScanTable()[plot::kHeight - 1 - row];
  }
  void Write(long run) {
    OutputFile file = stage_.CreatePicture(run);
    WritePng(
        file,
        {.width = plot::kWidth, .height = plot::kHeight, .channels = 1, .rows = topFirst_.data(), .palette = palette_});
    // Finished here so that a failed flush throws; the destructor would close the file without
    // reporting it.
    file.Finish();
  }

 private:
  ExportStage& stage_;
  std::array<PngColour, 256> palette_;
  std::array<const std::uint8_t*, plot::kHeight> topFirst_{};
};

}  // namespace

std::string PictureName(long run, long runs) {
  char name[kPictureNameSize];
  FormatPictureName(name, run, PictureDigits(runs));
  return name;
}

void ExportRuns(const ExportRequest& request, const ExportProgress& progress) {
  MakeFolder(request.folder);
  ExportStage stage(request.folder, request.runs);
  RunsCsv runs(stage.CreateTable(kRunsTableName));
  WaveformCsv waveform(stage.CreateTable(kWaveformTableName));
  std::optional<DetectCsv> detect;
  std::optional<DensityDetectCsv> densityDetect;
  std::optional<IdealTargetDetectCsv> idealTargetDetect;
  const DetectionView& view = request.detection;
  // The three forms share the name detect.csv, so at most one is opened: a channel wins over an
  // ideal target, and without an SNR none is.
  if (view.snrDb && view.channel) densityDetect.emplace(stage.CreateTable(kDetectTableName), *view.channel);
  else if (view.snrDb && view.idealTarget) idealTargetDetect.emplace(stage.CreateTable(kDetectTableName));
  else if (view.snrDb) detect.emplace(stage.CreateTable(kDetectTableName));
  TPlotBuffer plot;
  std::optional<PictureWriter> pictures;
  if (request.pictures) pictures.emplace(stage, plot);
  TRunSeries series;
  TRunRecord run;
  for (long number = 1; number <= request.runs; ++number) {
    series.Next(run, plot.ScanTable());
    if (pictures) pictures->Write(number);
    runs.Add(number, run.rawBits, run.precodedBits, run.nrziBits, run.sampledValues);
    waveform.Add(number, run.waveform);
    if (detect)
      detect->Add(number, *view.snrDb, DetectRun(run.rawBits, run.precodedBits, view.snrDb, view.seed, number));
    if (densityDetect)
      densityDetect->Add(number, *view.snrDb,
                         DetectRecordingRun(run.precodedBits, *view.channel, view.snrDb, view.seed, number));
    if (idealTargetDetect)
      idealTargetDetect->Add(number, *view.snrDb,
                             DetectIdealTargetRun(run.precodedBits, *view.idealTarget, view.snrDb, view.seed, number));
    // An empty std::function throws when called, and the default argument is empty.
    if (progress) progress(number);
  }
  runs.Finish();
  waveform.Finish();
  if (detect) detect->Finish();
  if (densityDetect) densityDetect->Finish();
  if (idealTargetDetect) idealTargetDetect->Finish();
  stage.Commit();
}
