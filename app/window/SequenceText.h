#pragma once
// The four sequences of a run printed on the form's canvas: raw and precoded
// bits above the plot, NRZI bits and sampled values below it. A negative
// sample shows its magnitude under a bar: a line of bars printed opaque, then
// the digits printed over it transparent.

#include <cstdint>

#include "channel/simulator/ChannelModel.h"
#include "platform/Graphics.h"

// The bar character, a macron in the Windows ANSI code page.
constexpr char kBarCharacter = static_cast<char>(175);

struct TPlotPlace {
  int left, top, width, height;
};

// The two lines of the sampled values: bars where a value is negative, and
// the digits of the magnitudes.
void SampledLines(const std::int32_t sampled[kBitsPerRun], char barLine[kBitsPerRun + 1],
                  char digitLine[kBitsPerRun + 1]);

void PrintSequences(TCanvas* canvas, const TPlotPlace& plot, const std::int32_t raw[kBitsPerRun],
                    const std::int32_t precoded[kBitsPerRun], const std::int32_t nrzi[kBitsPerRun],
                    const std::int32_t sampled[kBitsPerRun]);
