#pragma once
// The exporter's two tables, each written through a temporary file and renamed
// into place by Commit:
//   runs.csv      run,raw,precoded,nrzi,sampled   one row per run
//   waveform.csv  run,x,value                     one row per plot column of each run
// Values are written in the shortest form that reads back to the same float.

#include <filesystem>
#include <string>

#include "app/AtomicFile.h"
#include "app/RunText.h"
#include "channel/Waveform.h"

class RunsCsv {
 public:
  explicit RunsCsv(const std::filesystem::path& path);
  void Add(long run, RunSequence raw, RunSequence precoded, RunSequence nrzi, RunSequence sampled);
  void Commit() { file_.Commit(); }

 private:
  AtomicFile file_;
};

class WaveformCsv {
 public:
  explicit WaveformCsv(const std::filesystem::path& path);
  void Add(long run, std::span<const float, kWaveformLength> waveform);
  void Commit() { file_.Commit(); }

 private:
  AtomicFile file_;
  std::string rows_;  // one run's rows, reused
};
