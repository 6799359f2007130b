/*
 * Writes one CSV row per run, with the Viterbi and threshold results side by side; the constructor
 * writes the heading, so it precedes every row.
 */
#include "app/export/DetectCsv.h"

#include <cstdio>
#include <string>
#include <utility>

#include "app/text/BitText.h"
#include "app/text/DetectionText.h"

DetectCsv::DetectCsv(OutputFile file) : file_(std::move(file)) {
  file_.Write("run,snr_db,noisy,viterbi,threshold,viterbi_errors,threshold_errors\n");
}

void DetectCsv::Add(long run, double snrDb, const TRunDetection& detection) {
  char snr[32];
  // Gives "18.0" where std::to_string would give "18.000000".
  std::snprintf(snr, sizeof snr, "%.1f", snrDb);
  file_.Write(std::to_string(run) + ',' + snr + ',' + NoisySamplesText(detection) + ',' + BitText(detection.viterbi) +
              ',' + BitText(detection.threshold) + ',' + std::to_string(detection.viterbiErrors) + ',' +
              std::to_string(detection.thresholdErrors) + '\n');
}
