#pragma once
// The read-back waveform of a run: one pulse per precoded 1, one value per
// plot column, drawn as a connected curve with rings at the sampling instants.

#include <cstdint>

#include "channel/simulator/ChannelModel.h"
#include "channel/simulator/PlotFrame.h"
#include "channel/simulator/PulseTable.h"

// One value per plot column.
constexpr int kWaveformLength = plot::kWidth;
// Bit k is sampled at column 10k + 100.
constexpr int kFirstSampleColumn = 100;

// waveform[j] = sum over precoded 1s of pulse[j + 600 - (10k + 100)], each
// addition rounded to single precision, bits in order.
void SynthesizeWaveform(const std::int32_t precoded[kBitsPerRun], const float pulse[kPulseTableSize],
                        float waveform[kWaveformLength]);

// The buffer row of value v: trunc(50 v + 200), formed in double precision.
inline int ValueRow(float v) { return static_cast<int>(50.0 * v + 200.0); }

// The yellow curve of 599 step segments, then 41 white rings at x = 100, 110, ..., 500.
void DrawWaveform(std::uint8_t* const* table, const float waveform[kWaveformLength]);
