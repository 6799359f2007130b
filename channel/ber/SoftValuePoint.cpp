/*
 * Runs a point as RunPoint does and also files each data bit's LLR in a histogram, both counted
 * frame by frame in one callback.
 */
#include "channel/ber/SoftValuePoint.h"

#include <stdexcept>

#include "channel/ber/PointWalk.h"

TSoftValueCounts& TSoftValueCounts::operator+=(const TSoftValueCounts& other) {
  TPointCounts::operator+=(other);
  llr += other.llr;
  return *this;
}

TSoftValueCounts CollectSoftValues(const TPointSettings& settings,
                                   const std::function<void(const TSoftValueCounts&)>& progress) {
  CheckPointSettings(settings);
  const TPointChain chain = BuildPointChain(settings);
  // A detector is built just to ask; without soft values `soft` would be empty and Add would throw
  // in the middle of the walk.
  if (!BuildDetector(settings.detector, chain.context)->GivesSoftValues())
    throw std::invalid_argument("the " + settings.detector.Text() + " detector gives no soft values");
  TSoftValueCounts empty;
  empty.userBitErrors.assign(CountsWrittenBits(settings) ? settings.precoders.size() : 0, 0);
  const auto countFrame = [](const TFrameSource& source, int slot, std::span<const std::uint8_t> decisions,
                             std::span<const double> soft, TSoftValueCounts& counts) {
    // The derived += hides the base's, so a frame's TPointCounts is added through a base
    // reference.
    TPointCounts& point = counts;
    point += source.Count(slot, decisions);
    CountSoftValues(source.Sent(slot), soft, point);
    counts.llr.Add(source.Sent(slot), soft);
  };
  return WalkPoint(settings, chain, empty, countFrame, progress);
}
