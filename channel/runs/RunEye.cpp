/*
 * Computes a run's equalised signal at evenly spaced points between its samples. For each offset
 * it rebuilds the read-back at the shifted phase, interpolates the run's noise, applies the run's
 * existing equaliser and interleaves the outputs by bit period.
 */
#include "channel/runs/RunEye.h"

#include <stdexcept>

TRunEye EqualizedBetweenSamples(const std::int32_t precoded[kBitsPerRun], const TRecordingRunSettings& settings,
                                const TRecordingRun& run, std::uint64_t seed, long runNumber, int offsets) {
  if (offsets < 1) throw std::invalid_argument("an eye needs at least one point a bit period");
  const std::vector<std::uint8_t> frame = RunFrame(precoded, run.design.target.Memory());
  const std::size_t count = run.readBack.size(), samples = run.equalized.size();
  // One noise value past the read-back, for the line from its last sample to the next.
  const std::vector<double> noise =
      run.sigma ? RunNoise(seed, runNumber, count + 1, *run.sigma) : std::vector<double>();
  TRunEye eye;
  eye.offsets = offsets;
  eye.values.assign(samples * static_cast<std::size_t>(offsets), 0.0);
  std::vector<double> readBack, equalized(samples);
  for (int i = 0; i < offsets; ++i) {
    const double tau = static_cast<double>(i) / offsets;
    readBack = RunReadBack(settings, frame, tau, run.firstSample, count, seed, runNumber);
    // With 4 offsets, i = 1 gives tau = 0.25, so sample n gets 0.75 of its own noise value and
    // 0.25 of the next.
    if (!noise.empty())
      for (std::size_t n = 0; n < count; ++n) readBack[n] += (1 - tau) * noise[n] + tau * noise[n + 1];
    Equalize(run.design, readBack, run.firstSample, equalized);
    // Each pass fills one offset: with 4 offsets, k = 2 and i = 1 land at index 9.
    for (std::size_t k = 0; k < samples; ++k) eye.values[k * static_cast<std::size_t>(offsets) + i] = equalized[k];
  }
  return eye;
}
