#pragma once
// One run of the simulator without a window: the generator's next 40 bits and
// the channel model, the waveform, and the plot drawn into a scanline table.
// The form's run command calls these steps between printing its sequences and
// showing its buffer; TRunSeries replays the program's runs in the same order
// for callers that have no form.

#include <cstdint>

#include "channel/simulator/ChannelModel.h"
#include "channel/simulator/PulseTable.h"
#include "channel/simulator/RandomBits.h"
#include "channel/simulator/Waveform.h"

// The generator's next 40 values, each taken modulo 2, are the raw bits; the
// channel model computes the other three arrays from them.
void GenerateRunBits(TLinearCongruential& generator, std::int32_t raw[kBitsPerRun], std::int32_t precoded[kBitsPerRun],
                     std::int32_t sampled[kBitsPerRun], std::int32_t nrzi[kBitsPerRun]);

// The waveform of the precoded bits, then its curve and markers over the frame in table.
void PlotRunWaveform(std::uint8_t* const* table, const std::int32_t precoded[kBitsPerRun],
                     const float pulse[kPulseTableSize], float waveform[kWaveformLength]);

// What one run computes, by value, under the names of the form's arrays.
struct TRunRecord {
  std::int32_t rawBits[kBitsPerRun];
  std::int32_t precodedBits[kBitsPerRun];
  std::int32_t sampledValues[kBitsPerRun];
  std::int32_t nrziBits[kBitsPerRun];
  float waveform[kWaveformLength];
};

// The series of runs every start of the program shows, replayed with a
// generator of its own: the first run is that of the first press after start-up.
class TRunSeries {
 public:
  TRunSeries();

  // The next run: its plot drawn into table (frame, curve, markers) and its numbers into run.
  void Next(TRunRecord& run, std::uint8_t* const* table);
  // Passes over the next `count` runs: the generator moves on, nothing is plotted.
  void Skip(int count);

 private:
  TLinearCongruential generator_;
};

// The pulse table, built once for all replays: it is the same in every run.
const float* ReplayPulseTable();
