/*
 * Writes one CSV row per detected run. The channel settings are the same for the whole file, so
 * their text is made once in the constructor and repeated by Add.
 */
#include "app/export/DensityDetectCsv.h"

#include <cstdio>
#include <string>
#include <utility>

#include "app/text/BitText.h"
#include "app/text/NumberText.h"

DensityDetectCsv::DensityDetectCsv(OutputFile file, const TRecordingRunSettings& settings)
    : file_(std::move(file)), settingsLine_(RecordingSettingsLine(settings)) {
  file_.Write("run,snr_p_db,channel,first_sample,read_back,equalized,viterbi,viterbi_errors\n");
}

void DensityDetectCsv::Add(long run, double snrPeakDb, const TRecordingRun& detection) {
  char snr[32];
  // Rounded to one decimal, unlike the shortest-form samples: 12.34 is written as "12.3".
  std::snprintf(snr, sizeof snr, "%.1f", snrPeakDb);
  file_.Write(std::to_string(run) + ',' + snr + ',' + settingsLine_ + ',' + std::to_string(detection.firstSample) +
              ',' + ShortestDecimals(detection.readBack) + ',' + ShortestDecimals(detection.equalized) + ',' +
              BitText(detection.detectedUser) + ',' + std::to_string(detection.userErrors) + '\n');
}
