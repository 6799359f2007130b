#pragma once
// detect.csv of the export when a recording channel was chosen: each run read
// back through that channel as the detection window shows it, at the export's
// SNR_p and seed.
//   run,snr_p_db,channel,first_sample,read_back,equalized,viterbi,viterbi_errors
// channel: the settings in one line; read_back: the noisy read-back samples
// from sample index first_sample on; equalized: the Nf + m detector inputs; all
// numbers in their shortest round-trip decimal form, separated by spaces;
// viterbi: the 40 detected user bits as a 0/1 string.

#include "app/files/OutputFile.h"
#include "channel/runs/RecordingRun.h"

class DensityDetectCsv {
 public:
  DensityDetectCsv(OutputFile file, const TRecordingRunSettings& settings);
  void Add(long run, double snrPeakDb, const TRecordingRun& detection);
  void Finish() { file_.Finish(); }

 private:
  OutputFile file_;
  std::string settingsLine_;
};
