#pragma once
// A point run for its soft values: RunPoint's chain, frames and counts
// (PointWalk.h), and besides them every data bit's LLR with the bit sent,
// gathered in a TLlrHistogram block by block in frame order, so the histogram
// is the same for any thread count or shard split.

#include <functional>

#include "channel/ber/LlrHistogram.h"
#include "channel/ber/PointRunner.h"

struct TSoftValueCounts : TPointCounts {
  TLlrHistogram llr;

  TSoftValueCounts& operator+=(const TSoftValueCounts& other);
  friend bool operator==(const TSoftValueCounts&, const TSoftValueCounts&) = default;
};

// Throws what RunPoint throws, and std::invalid_argument for a detector without soft output.
TSoftValueCounts CollectSoftValues(const TPointSettings& settings,
                                   const std::function<void(const TSoftValueCounts&)>& progress = {});
