/*
 * Turns a channel description into numbers by direct evaluation: shape values at any time, those
 * shapes sampled once a bit period, and sums of them over a frame's written bits. The two samplers
 * validate the channel first; the shape evaluations and the frame sums do not, so a caller going
 * straight to those must have checked it. ReadBack overwrites its output, while
 * AddTransitionJitter adds a correction to samples already there, so it has to run second and with
 * the same firstSample. No state is kept between calls.
 */
#include "channel/recording/RecordingChannel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "channel/recording/TransitionShapes.h"

namespace {

constexpr double kMaxDensity = 10;
constexpr int kMaxTruncation = 4096;

// The samples of f(m + phase) for m = first ... last.
template <class TFunction>
TSampledResponse Sampled(int first, int last, TFunction f) {
  TSampledResponse response;
  response.first = first;
  response.values.reserve(last - first + 1);
  for (int m = first; m <= last; ++m) response.values.push_back(f(m));
  return response;
}

std::string DensityText(double density) { return std::to_string(density); }

}  // namespace

void CheckRecordingChannel(const TRecordingChannel& channel) {
  // Written as a negated range test so that a NaN density, for which every comparison is false, is
  // rejected too.
  if (!(channel.density > 0 && channel.density <= kMaxDensity))
    throw std::invalid_argument("density " + DensityText(channel.density) + " is out of range: it must be in (0, 10]");
  if (!std::isfinite(channel.phase)) throw std::invalid_argument("the sampling phase must be a finite number");
  if (channel.truncation < 1 || channel.truncation > kMaxTruncation)
    throw std::invalid_argument("the bit response's truncation must be 1 ... 4096 bit periods");
}

double TransitionResponse(const TRecordingChannel& channel, double t) {
  return WithShapeRow(channel.shape, [&](const TTransitionShapeRow& row) { return row.response(t, channel.density); });
}

double TransitionSlope(const TRecordingChannel& channel, double t) {
  return WithShapeRow(channel.shape, [&](const TTransitionShapeRow& row) { return row.slope(t, channel.density); });
}

double TSampledResponse::At(long m) const {
  // Signed arithmetic throughout: an m below first gives a negative i, which would pass for a huge
  // index if compared with the unsigned size.
  const long i = m - first;
  return i >= 0 && i < static_cast<long>(values.size()) ? values[i] : 0.0;
}

TSampledResponse SampledBitResponse(const TRecordingChannel& channel) {
  CheckRecordingChannel(channel);
  // One sample more on the right than on the left, because p combines s(t) and s(t - 1) and so is
  // centred on t = 1/2. Kt = 64 gives m = -64 ... 65, 130 values.
  return Sampled(-channel.truncation, channel.truncation + 1, [&](int m) {
    return (TransitionResponse(channel, m + channel.phase) - TransitionResponse(channel, m - 1 + channel.phase)) / 2;
  });
}

TSampledResponse SampledTransitionSlope(const TRecordingChannel& channel) {
  CheckRecordingChannel(channel);
  return Sampled(-channel.truncation, channel.truncation,
                 [&](int m) { return TransitionSlope(channel, m + channel.phase); });
}

void ReadBack(const TSampledResponse& bitResponse, std::span<const std::uint8_t> written, long firstSample,
              std::span<double> out) {
  // x = -1 everywhere contributes -sum p; each written 1 adds 2 p.
  double quiet = 0;
  for (double p : bitResponse.values) quiet += p;
  const long first = bitResponse.first;
  const long last = first + static_cast<long>(bitResponse.values.size()) - 1;
  const long bits = static_cast<long>(written.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const long n = firstSample + static_cast<long>(i);
    double sum = 0;
    // n - k must stay within first ... last, which bounds k by n - last and n - first, clipped to
    // the bits that exist. With first = -64 and last = 65, sample 5 takes k = 0 ... 69 of a long
    // frame. A sample out of reach of every bit runs no iteration and keeps -quiet.
    for (long k = std::max(0L, n - last); k <= std::min(bits - 1, n - first); ++k)
      if (written[k]) sum += bitResponse.values[n - k - first];
    out[i] = 2 * sum - quiet;
  }
}

void AddTransitionJitter(const TRecordingChannel& channel, std::span<const std::uint8_t> written,
                         std::span<const double> epsilon, long firstSample, std::span<double> out) {
  if (epsilon.size() != written.size() + 1)
    throw std::invalid_argument("transition jitter needs one shift a written bit, and one for the bit after them");
  const long bits = static_cast<long>(written.size());
  const long lastSample = firstSample + static_cast<long>(out.size()) - 1;
  const long reach = channel.truncation;
  // k = bits is the step back to the quiet medium. The bits 1 1 0 give +1 at k = 0 and -1 at k =
  // 2; the bits must be 0 or 1, since their difference is used as the sign.
  for (long k = 0; k <= bits; ++k) {
    const int now = k < bits ? written[k] : 0;
    const int before = k > 0 ? written[k - 1] : 0;
    const int transition = now - before;
    if (transition == 0 || epsilon[k] == 0) continue;
    // Both the moved and the unmoved response are cut at the same |n - k| <= Kt, whatever the
    // shift, so only their difference inside that window is added.
    for (long n = std::max(firstSample, k - reach); n <= std::min(lastSample, k + reach); ++n) {
      const double t = static_cast<double>(n - k) + channel.phase;
      out[n - firstSample] +=
          transition * (TransitionResponse(channel, t - epsilon[k]) - TransitionResponse(channel, t));
    }
  }
}

TRecordingChannel ParseRecordingChannel(std::string_view text) {
  const std::string usage = "recording channel \"" + std::string(text) +
                            "\": expected shape:density with shape lorentz, tanh or erf and density in (0, 10], "
                            "e.g. lorentz:2.5";
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) throw std::invalid_argument(usage);
  TRecordingChannel channel;
  const std::optional<TTransitionShape> shape = ShapeNamed(text.substr(0, colon));
  if (!shape) throw std::invalid_argument(usage);
  channel.shape = *shape;
  const std::string_view number = text.substr(colon + 1);
  // from_chars ignores the locale and skips no leading blanks. Parsing must also stop exactly at
  // the end of the text, so "lorentz:2.5x" fails.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), channel.density);
  if (error != std::errc() || end != number.data() + number.size() || number.empty())
    throw std::invalid_argument(usage);
  // from_chars accepts "nan" and "inf", so the range test has to follow it. Phase and truncation
  // keep their defaults.
  if (!(channel.density > 0 && channel.density <= kMaxDensity)) throw std::invalid_argument(usage);
  return channel;
}
