#pragma once
// detect.csv of the export: each run read back as the detection window shows it
// at the export's SNR and seed.
//   run,snr_db,noisy,viterbi,threshold,viterbi_errors,threshold_errors
// noisy: the 44 samples (40 data, 4 tail), each in its shortest round-trip
// decimal form, separated by spaces; viterbi and threshold: 40-character 0/1 strings.

#include "app/files/OutputFile.h"
#include "channel/runs/RunDetection.h"

class DetectCsv {
 public:
  explicit DetectCsv(OutputFile file);
  void Add(long run, double snrDb, const TRunDetection& detection);
  void Finish() { file_.Finish(); }

 private:
  OutputFile file_;
};
