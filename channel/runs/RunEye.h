#pragma once
// A run's equalised signal between its samples, for the eye diagram: the
// read-back at t = n + tau (the channel sampled at its phase + tau, with the
// run's written bits and transition shifts), its noise taken on the straight
// line between the run's own noise values on either side, (1 - tau) e_n +
// tau e_{n+1}, and the run's equaliser applied at that offset. At tau = 0 it is
// the run's own z_k, bit for bit, so the trace passes through the samples.

#include <cstdint>
#include <optional>
#include <vector>

#include "channel/runs/RecordingRun.h"

struct TRunEye {
  int offsets = 0;             // points a bit period: tau = i / offsets
  std::vector<double> values;  // z(k + i / offsets) at k * offsets + i, k = 0 ... Nf + m - 1

  int Samples() const { return offsets > 0 ? static_cast<int>(values.size()) / offsets : 0; }
  // z(k + i / offsets); i may run to offsets (the next sample) for k below Samples() - 1.
  double At(int k, int i) const { return values[static_cast<std::size_t>(k * offsets + i)]; }
};

// `run` is DetectRecordingRun's result for the same precoded bits, settings, seed and run number.
TRunEye EqualizedBetweenSamples(const std::int32_t precoded[kBitsPerRun], const TRecordingRunSettings& settings,
                                const TRecordingRun& run, std::uint64_t seed, long runNumber, int offsets);
