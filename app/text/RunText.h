#pragma once
// The sequences of a run as plain text: bits as a string of 0 and 1, sampled
// values as signed integers separated by single spaces.

#include <cstdint>
#include <span>
#include <string>

#include "app/text/BitText.h"
#include "channel/simulator/ChannelModel.h"

using RunSequence = std::span<const std::int32_t, kBitsPerRun>;

// "0 0 0 0 1 3 3 0 -2 ..."
std::string SampledText(RunSequence values);

// The four labelled lines of a run, each ending in a newline:
// "Raw Data: ...", "Precoder: ...", "NRZI Encoder: ...", "Sampled Data: ...".
std::string RunLines(RunSequence raw, RunSequence precoded, RunSequence nrzi, RunSequence sampled);
