#pragma once
// The headless exporter: the first runs of the program's fixed series written
// into a folder, with no window and no display.
//   run-0001.png ...  the plot of each run, 600 x 400, 8-bit indexed with the
//                     program's palette (more digits when there are more than 9999 runs)
//   runs.csv          run,raw,precoded,nrzi,sampled
//   waveform.csv      run,x,value
//   detect.csv        with an SNR: run,snr_db,noisy,viterbi,threshold,viterbi_errors,threshold_errors,
//                     each run read back as the detection window shows it; with a
//                     recording channel, DensityDetectCsv.h's columns instead
// Every file is written into a staging folder inside the folder, and all are
// moved over the old ones together once all are complete: a failure or an
// interruption leaves the old set as it was. Files of other names in the
// folder are never touched.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "channel/runs/RecordingRun.h"

constexpr long kMaxExportRuns = 1'000'000;

// The noise the detection window reads the runs through: an SNR (none: no
// window at start, no detect.csv) and the seed of the noise patterns.
struct DetectionView {
  std::optional<double> snrDb;
  std::uint64_t seed = 1;
  // A recording channel to read the runs back through instead of the ideal one.
  std::optional<TRecordingRunSettings> channel;
  // Else the ideal channel's target, when not E2PR4.
  std::optional<TPartialResponseTarget> idealTarget;
};

struct ExportRequest {
  std::filesystem::path folder;
  long runs = 1;
  bool pictures = true;
  DetectionView detection;
};

// Told the number of runs written so far after each run.
using ExportProgress = std::function<void(long done)>;

// Creates the folder if missing and writes the files. Throws FileWriteError
// (app/files/OutputFile.h) when the folder cannot be made or a file cannot be written.
void ExportRuns(const ExportRequest& request, const ExportProgress& progress = {});

// "run-0001.png": the run's number in at least four digits, as many as the
// largest number of the export needs.
std::string PictureName(long run, long runs);
