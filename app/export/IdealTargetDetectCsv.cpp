/*
 * Formats each detected run as one comma-separated line in the header's column order and hands it
 * to the OutputFile it owns.
 */
#include "app/export/IdealTargetDetectCsv.h"

#include <cstdio>
#include <string>
#include <utility>

#include "app/text/BitText.h"
#include "app/text/NumberText.h"

IdealTargetDetectCsv::IdealTargetDetectCsv(OutputFile file) : file_(std::move(file)) {
  file_.Write("run,snr_db,target,noisy,viterbi,viterbi_errors\n");
}

void IdealTargetDetectCsv::Add(long run, double snrDb, const TRecordingRun& detection) {
  char snr[32];
  // One decimal is kept, so 12 becomes 12.0 and 12.34 becomes 12.3.
  std::snprintf(snr, sizeof snr, "%.1f", snrDb);
  file_.Write(std::to_string(run) + ',' + snr + ',' + detection.design.target.name + ',' +
              ShortestDecimals(detection.equalized) + ',' + BitText(detection.detectedUser) + ',' +
              std::to_string(detection.userErrors) + '\n');
}
