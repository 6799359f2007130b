/*
 * Chains bit generation, channel model, waveform and drawing into one run, and replays the series
 * with a private generator. Each run takes exactly 40 draws, so the generator's position alone
 * decides which run comes next.
 */
#include "channel/simulator/Run.h"

#include <array>

#include "channel/simulator/PlotFrame.h"

void GenerateRunBits(TLinearCongruential& generator, std::int32_t raw[kBitsPerRun], std::int32_t precoded[kBitsPerRun],
                     std::int32_t sampled[kBitsPerRun], std::int32_t nrzi[kBitsPerRun]) {
  // Draws are never negative, so the remainder is 0 or 1.
  for (int k = 0; k < kBitsPerRun; ++k) raw[k] = generator.Next() % 2;
  EncodeChannel(raw, precoded, sampled, nrzi);
}

void PlotRunWaveform(std::uint8_t* const* table, const std::int32_t precoded[kBitsPerRun],
                     const float pulse[kPulseTableSize], float waveform[kWaveformLength]) {
  SynthesizeWaveform(precoded, pulse, waveform);
  DrawWaveform(table, waveform);
}

const float* ReplayPulseTable() {
  // Built on the first call; the returned pointer stays valid until the program ends.
  static const std::array<float, kPulseTableSize> table = [] {
    std::array<float, kPulseTableSize> built{};
    BuildPulseTable(built.data());
    return built;
  }();
  return table.data();
}

TRunSeries::TRunSeries() : generator_(GeneratorAfterStartUp()) {}

// The form's run command in its order, less printing the sequences and showing the buffer.
void TRunSeries::Next(TRunRecord& run, std::uint8_t* const* table) {
  // The frame clears the table, so it must precede the curve.
  DrawPlotFrame(table);
  GenerateRunBits(generator_, run.rawBits, run.precodedBits, run.sampledValues, run.nrziBits);
  PlotRunWaveform(table, run.precodedBits, ReplayPulseTable(), run.waveform);
}

void TRunSeries::Skip(int count) {
  // Scratch arrays: only the generator's advance outlives the call.
  std::int32_t raw[kBitsPerRun], precoded[kBitsPerRun], sampled[kBitsPerRun], nrzi[kBitsPerRun];
  for (int run = 0; run < count; ++run) GenerateRunBits(generator_, raw, precoded, sampled, nrzi);
}
