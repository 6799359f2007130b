#include "app/text/RunText.h"

std::string BitText(RunSequence bits) {
  std::string text;
  text.reserve(bits.size());
  for (std::int32_t bit : bits) text += bit ? '1' : '0';
  return text;
}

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
