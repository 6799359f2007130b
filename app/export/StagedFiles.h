#pragma once
// The files an export has begun in its staging folder, kept as plain numbers
// and fixed buffers so that a signal handler can read them and remove the
// files with async-signal-safe calls alone. The names are the export's own:
// the tables and the pictures of runs 1 ... k.

#include <atomic>
#include <cstddef>
#include <string_view>

constexpr std::string_view kRunsTableName = "runs.csv";
constexpr std::string_view kWaveformTableName = "waveform.csv";
constexpr std::string_view kDetectTableName = "detect.csv";
constexpr std::string_view kTableNames[] = {kRunsTableName, kWaveformTableName, kDetectTableName};

// Holds any picture name and its terminating zero ("run-1000000.png").
constexpr std::size_t kPictureNameSize = 32;

// How many digits picture names have in an export of `runs` runs: four, or
// as many as the largest run number needs.
int PictureDigits(long runs);

// Writes "run-0042.png" and its terminating zero into `name`; allocates nothing.
void FormatPictureName(char (&name)[kPictureNameSize], long run, int digits);

// Whether `name` is one the export writes: a table or a picture.
bool IsExportFileName(std::string_view name);

struct StagedFiles {
  int folderFd = -1;                // the export's folder
  int stageFd = -1;                 // the staging folder inside it
  char stageName[32] = {};          // the staging folder's name in the export's folder
  int pictureDigits = 4;            // of the picture names
  std::atomic<long> pictures{0};    // pictures of runs 1 ... pictures begun
  std::atomic<unsigned> tables{0};  // bit i: kTableNames[i] begun
};

// Removes every file the export began in the staging folder, then the
// staging folder itself. Async-signal-safe.
void RemoveStagedFiles(const StagedFiles& files);
