/*
 * Writes the export's per-run tables. Each constructor puts the heading line in the file, so Add
 * only appends, in the order of its calls, and passes a run's whole text to the file in one Write.
 */
#include "app/export/CsvFiles.h"

#include <charconv>
#include <utility>

namespace {

// Appends the decimal text of a number.
template <class Number>
void Append(std::string& text, Number value) {
  // Room for the numbers used here: a 64-bit long takes at most 20 characters. to_chars adds no
  // terminating zero, so `end` bounds the text.
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

}  // namespace

RunsCsv::RunsCsv(OutputFile file) : file_(std::move(file)) { file_.Write("run,raw,precoded,nrzi,sampled\n"); }

void RunsCsv::Add(long run, RunSequence raw, RunSequence precoded, RunSequence nrzi, RunSequence sampled) {
  std::string row;
  Append(row, run);
  row += ',' + BitText(raw) + ',' + BitText(precoded) + ',' + BitText(nrzi) + ',' + SampledText(sampled) + '\n';
  file_.Write(row);
}

WaveformCsv::WaveformCsv(OutputFile file) : file_(std::move(file)) { file_.Write("run,x,value\n"); }

void WaveformCsv::Add(long run, std::span<const float, kWaveformLength> waveform) {
  std::string prefix;
  Append(prefix, run);
  prefix += ',';
  rows_.clear();
  for (int x = 0; x < kWaveformLength; ++x) {
    rows_ += prefix;
    Append(rows_, x);
    rows_ += ',';
    Append(rows_, waveform[x]);  // shortest round-trip form
    rows_ += '\n';
  }
  file_.Write(rows_);
}
