/*
 * Sums shifted copies of the pulse table into one value per column, then draws the curve and its
 * sample rings.
 */
#include "channel/simulator/Waveform.h"

#include "channel/simulator/PlotFrame.h"
#include "raster/Raster.h"

void SynthesizeWaveform(const std::int32_t precoded[kBitsPerRun], const float pulse[kPulseTableSize],
                        float waveform[kWaveformLength]) {
  for (int j = 0; j < kWaveformLength; ++j) waveform[j] = 0.0f;
  for (int k = 0; k < kBitsPerRun; ++k) {
    if (precoded[k] == 0) continue;
    // Puts the table's centre at the bit's sampling column: bit 0 reads entries 500 to 1099 and
    // bit 39 reads 110 to 709, all inside the table.
    const float* shifted = pulse + kPulseMainTap - (kSamplesPerBit * k + kFirstSampleColumn);
    for (int j = 0; j < kWaveformLength; ++j) waveform[j] = shifted[j] + waveform[j];
  }
}

void DrawWaveform(std::uint8_t* const* table, const float waveform[kWaveformLength]) {
  int rows[kWaveformLength];
  for (int x = 0; x < kWaveformLength; ++x) rows[x] = ValueRow(waveform[x]);
  // Segments join neighbouring columns; the rings follow so that they lie over the curve.
  for (int x = 0; x + 1 < kWaveformLength; ++x) StepSegment(table, x, rows[x], rows[x + 1], plot::kCurve);
  // One marker more than there are bits: the last shows the channel one bit period later.
  for (int j = 0; j <= kBitsPerRun; ++j) {
    const int x = kSamplesPerBit * j + kFirstSampleColumn;
    Ring2(table, x, rows[x], plot::kMarker);
  }
}
