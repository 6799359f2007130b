#pragma once
// detect.csv of the export on the ideal channel with a target other than
// E2PR4: each run read back as the detection window shows it, at the
// export's SNR and seed.
//   run,snr_db,target,noisy,viterbi,viterbi_errors
// noisy: the Nf + m detector inputs (the target's levels and the run's noise),
// each in its shortest round-trip decimal form, separated by spaces; viterbi:
// the 40 detected user bits (precoder 1/(1 xor D^4)) as a 0/1 string.

#include "app/files/OutputFile.h"
#include "channel/runs/RecordingRun.h"

class IdealTargetDetectCsv {
 public:
  explicit IdealTargetDetectCsv(OutputFile file);
  void Add(long run, double snrDb, const TRecordingRun& detection);
  void Finish() { file_.Finish(); }

 private:
  OutputFile file_;
};
