#pragma once
// The exporter's two tables, each written into a new file that Finish
// flushes to the disk:
//   runs.csv      run,raw,precoded,nrzi,sampled   one row per run
//   waveform.csv  run,x,value                     one row per plot column of each run
// Values are written in the shortest form that reads back to the same float.

#include <string>

#include "app/files/OutputFile.h"
#include "app/text/RunText.h"
#include "channel/simulator/Waveform.h"

class RunsCsv {
 public:
  explicit RunsCsv(OutputFile file);
  void Add(long run, RunSequence raw, RunSequence precoded, RunSequence nrzi, RunSequence sampled);
  void Finish() { file_.Finish(); }

 private:
  OutputFile file_;
};

class WaveformCsv {
 public:
  explicit WaveformCsv(OutputFile file);
  void Add(long run, std::span<const float, kWaveformLength> waveform);
  void Finish() { file_.Finish(); }

 private:
  OutputFile file_;
  std::string rows_;  // one run's rows, reused
};
