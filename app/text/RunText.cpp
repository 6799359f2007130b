/*
 * Builds a run's labelled lines, the bits through BitText and the sampled values through
 * SampledText, which puts a space before each value but the first.
 */
#include "app/text/RunText.h"

std::string SampledText(RunSequence values) {
  std::string text;
  for (std::int32_t value : values) {
    if (!text.empty()) text += ' ';
    text += std::to_string(value);
  }
  return text;
}

std::string RunLines(RunSequence raw, RunSequence precoded, RunSequence nrzi, RunSequence sampled) {
  return "Raw Data: " + BitText(raw) + "\nPrecoder: " + BitText(precoded) + "\nNRZI Encoder: " + BitText(nrzi) +
         "\nSampled Data: " + SampledText(sampled) + "\n";
}
