/*
 * Produces a frame's equalised samples by a table-driven chain and by a plain one, both fed by the
 * same random draws. The constructor fixes the sample window and precomputes what stays the same
 * from frame to frame; each call then checks sizes, draws bits, noise and shifts, and forms the
 * output. Without jitter the signal and the noise are equalised separately and added, which
 * linearity allows; with jitter the read-back is completed first and then filtered. The draws and
 * scratch buffers are members that each call overwrites, so one object must not serve two threads
 * at once.
 */
#include "channel/recording/RecordingFrameMaker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "channel/kernels/Kernels.h"
#include "channel/noise/Noise.h"
#include "channel/noise/NoiseStreams.h"
#include "channel/noise/SnrKeyedIndex.h"

namespace {

using TByteRows = TRecordingFrameMaker::TByteRows;

constexpr int kByteBits = 8;
constexpr int kMaxMargin = 64;

// The kernels this processor runs.
struct TKernels {
  recording_kernels::TAddRow* addRow;
  recording_kernels::TFilter* filter;
  recording_kernels::TAddLorentzShift* addLorentzShift;
};
const TKernels& FastestKernels() {
  // A function-local static is initialised once, on the first call, and that initialisation is
  // thread-safe.
  static const TKernels fastest = {kernels::Fastest(kernels::kAddRow), kernels::Fastest(kernels::kFilter),
                                   kernels::Fastest(kernels::kAddLorentzShift)};
  return fastest;
}

// h = w * p: the equalised bit response, h_l for l = p.first ... p.last + N - 1.
TSampledResponse EqualizedBitResponse(const TSampledResponse& p, std::span<const double> taps) {
  TSampledResponse h;
  h.first = p.first;
  // A full convolution: 130 response values and 11 taps give 140. It starts at p.first because the
  // first tap has no lag.
  h.values.assign(p.values.size() + taps.size() - 1, 0.0);
  for (std::size_t j = 0; j < taps.size(); ++j)
    for (std::size_t i = 0; i < p.values.size(); ++i) h.values[i + j] += taps[j] * p.values[i];
  return h;
}

std::shared_ptr<const TByteRows> MakeByteRows(const TSampledResponse& response) {
  auto rows = std::make_shared<TByteRows>();
  const int size = static_cast<int>(response.values.size());
  rows->first = response.first;
  // Eight bits one sample apart spread the response over size + 7 samples, rounded up here to a
  // multiple of 8: size 130 needs 137 and gets 144. The surplus entries stay zero.
  rows->width = (size + kByteBits - 1 + kByteBits - 1) / kByteBits * kByteBits;
  rows->rows.assign(256 * static_cast<std::size_t>(rows->width), 0.0);
  // Row 0 keeps its zeros, as eight unwritten bits add nothing.
  for (int value = 1; value < 256; ++value) {
    double* row = rows->rows.data() + static_cast<std::size_t>(value) * rows->width;
    for (int o = 0; o < rows->width; ++o) {
      double sum = 0;
      // Bit t of the value is the written bit t places after the byte's first, so its response
      // starts t samples later. Make packs the bits in this same order.
      for (int t = 0; t < kByteBits; ++t)
        if ((value >> t) & 1 && o - t >= 0 && o - t < size) sum += response.values[o - t];
      // The 2 comes from x = 2c - 1; the -1 part does not depend on the bits and is added once as
      // the quiet level.
      row[o] = 2 * sum;
    }
  }
  return rows;
}

}  // namespace

TRecordingFrameMaker::TRecordingFrameMaker(const TRecordingFrameSettings& settings) : settings_(settings) {
  if (settings.frameBits < 1) throw std::invalid_argument("a frame needs at least one bit");
  if (settings.margin < 0 || settings.margin > kMaxMargin)
    throw std::invalid_argument("a frame's margin is 0 ... " + std::to_string(kMaxMargin) + " samples");
  const TEqualizerDesign& design = settings.design;
  if (design.taps.empty()) throw std::invalid_argument("an equaliser needs at least one tap");
  const long taps = static_cast<long>(design.taps.size());
  // An output at n reads the samples n - (taps - 1) ... n, so the window opens taps - 1 before the
  // first output and is that much longer than the output. With delay 5, 11 taps, no margin, 4096
  // bits and memory 2 it starts at -5 and holds 4108 samples.
  firstSample_ = design.delay - (taps - 1) - settings.margin;
  samples_ = static_cast<std::size_t>(settings.frameBits + Memory() + 2 * settings.margin + taps - 1);
  // Also validates the channel, and so must come before the tables and the cached responses.
  bitResponse_ = SampledBitResponse(settings.channel);
  taps_ = design.taps;
  for (double tap : taps_) noiseTaps_.push_back(settings.sigma * tap);
  quietReadBack_ = std::accumulate(bitResponse_.values.begin(), bitResponse_.values.end(), 0.0);
  // A constant level leaves the filter multiplied by the sum of the taps.
  quietEqualized_ = std::accumulate(taps_.begin(), taps_.end(), 0.0) * quietReadBack_;
  // Only one of the two tables is built and the other pointer stays null, so Make has to branch on
  // this same condition.
  if (settings.jitter > 0) {
    readBackRows_ = MakeByteRows(bitResponse_);
    const int reach = settings.channel.truncation;
    for (int t = -reach; t <= reach; ++t)
      baseResponse_.push_back(TransitionResponse(settings.channel, t + settings.channel.phase));
  } else {
    equalizedRows_ = MakeByteRows(EqualizedBitResponse(bitResponse_, taps_));
  }
  bytes_.resize((settings.frameBits + kByteBits - 1) / kByteBits);
  noise_.resize(samples_);
  epsilon_.resize(settings.frameBits + 1);
  readBack_.resize(samples_);
}

void TRecordingFrameMaker::DrawFrame(std::uint64_t frame, std::span<std::uint8_t> written) {
  if (written.size() != static_cast<std::size_t>(settings_.frameBits))
    throw std::invalid_argument("a frame's written bits do not match its length");
  // The bits depend on the seed and the frame alone, while the noise and the shifts are keyed by
  // the SNR as well.
  RandomBits(settings_.seed, kRecordingPointBitsStream, frame, written);
  const std::uint64_t key = SnrKeyedIndex(settings_.snrMilliDb, frame);
  const auto margin = static_cast<std::size_t>(settings_.margin);
  // The j-th sample ahead takes position j - 1, so a sample keeps its noise whatever the margin.
  StandardNormals(settings_.seed, kRecordingPointLeadNoiseStream, key, std::span(noise_).first(margin));
  // Draw 0 belongs right before the frame's own samples: for a margin of 3, the draws a b c are
  // stored as c b a.
  std::reverse(noise_.begin(), noise_.begin() + settings_.margin);
  StandardNormals(settings_.seed, kRecordingPointNoiseStream, key, std::span(noise_).subspan(margin));
  if (settings_.jitter > 0) {
    StandardNormals(settings_.seed, kRecordingPointJitterStream, key, epsilon_);
    for (double& shift : epsilon_) shift *= settings_.jitter;
  }
}

// out[i] += the rows' sum at sample firstSample + i over the written bytes.
void TRecordingFrameMaker::AddBytes(const TByteRows& rows, long firstSample, std::span<double> out) {
  // Rows may reach past either end of out: they are added into sums_, which covers them all.
  const long bytes = static_cast<long>(bytes_.size());
  // The kernel checks no bounds, so sums_ spans the union of the output window and every row's
  // reach. With firstSample = -5 and rows.first = -64 it starts at -64, and the output is read
  // from offset 59.
  const long sumsFirst = std::min(firstSample, static_cast<long>(rows.first));
  const long sumsEnd =
      std::max(firstSample + static_cast<long>(out.size()), kByteBits * (bytes - 1) + rows.first + rows.width);
  sums_.assign(static_cast<std::size_t>(sumsEnd - sumsFirst), 0.0);
  const auto addRow = FastestKernels().addRow;
  for (long b = 0; b < bytes; ++b)
    if (bytes_[b] != 0)
      addRow(sums_.data() + (kByteBits * b + rows.first - sumsFirst),
             rows.rows.data() + static_cast<std::size_t>(bytes_[b]) * rows.width, rows.width);
  const double* from = sums_.data() + (firstSample - sumsFirst);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += from[i];
}

// The same correction as AddTransitionJitter, with the unmoved response read from baseResponse_
// instead of being evaluated again.
void TRecordingFrameMaker::AddJitter(std::span<const std::uint8_t> written, std::span<double> readBack) {
  const TRecordingChannel& channel = settings_.channel;
  const long bits = static_cast<long>(written.size()), reach = channel.truncation;
  const long lastSample = firstSample_ + static_cast<long>(readBack.size()) - 1;
  const bool lorentz = channel.shape == TTransitionShape::Lorentz;
  const auto addLorentzShift = FastestKernels().addLorentzShift;
  // Lets the kernel form u = 2t / Ds as a product.
  const double scale = 2 / channel.density;
  for (long k = 0; k <= bits; ++k) {
    const int transition = (k < bits ? written[k] : 0) - (k > 0 ? written[k - 1] : 0);
    if (transition == 0 || epsilon_[k] == 0) continue;
    const long first = std::max(firstSample_, k - reach), last = std::min(lastSample, k + reach);
    // A transition whose reach misses the window would give a count of zero or less and pointers
    // outside the buffers.
    if (first > last) continue;
    double* out = readBack.data() + (first - firstSample_);
    // Entry 0 is t = -reach. For k = 10, reach 64 and first = -5 the index is 49, which is t =
    // -15.
    const double* base = baseResponse_.data() + (first - k + reach);
    const int count = static_cast<int>(last - first + 1);
    if (lorentz) {
      addLorentzShift(transition, static_cast<double>(first - k) + channel.phase - epsilon_[k], scale, base, out,
                      count);
    } else {
      for (int i = 0; i < count; ++i)
        out[i] +=
            transition *
            (TransitionResponse(channel, static_cast<double>(first - k + i) + channel.phase - epsilon_[k]) - base[i]);
    }
  }
}

void TRecordingFrameMaker::Make(std::uint64_t frame, std::span<std::uint8_t> written, std::span<double> z) {
  CheckSizes(written, z);
  DrawFrame(frame, written);
  // The bits are OR-ed in below, so the previous frame's must be cleared first. The bits 1 0 1
  // become the byte 5; a value other than 0 or 1 would spill into its neighbours.
  std::fill(bytes_.begin(), bytes_.end(), 0);
  for (std::size_t k = 0; k < written.size(); ++k) bytes_[k / kByteBits] |= written[k] << (k % kByteBits);
  const TKernels& fastest = FastestKernels();
  if (settings_.jitter > 0) {
    // r = 2 sum c p - sum p, moved transitions, noise; then the taps.
    std::fill(readBack_.begin(), readBack_.end(), -quietReadBack_);
    AddBytes(*readBackRows_, firstSample_, readBack_);
    AddJitter(written, readBack_);
    for (std::size_t i = 0; i < samples_; ++i) readBack_[i] += settings_.sigma * noise_[i];
    // The filter adds to its output, so z has to start from zero here, and from the finished
    // signal in the other branch.
    std::fill(z.begin(), z.end(), 0.0);
    fastest.filter(taps_, readBack_.data(), z.data(), z.size());
  } else {
    // The noiseless z = 2 sum c h - (sum w)(sum p) at n = k + delay, then the filtered noise.
    std::fill(z.begin(), z.end(), -quietEqualized_);
    // z[0] lies at n = delay - margin on the time axis of h.
    AddBytes(*equalizedRows_, settings_.design.delay - settings_.margin, z);
    fastest.filter(noiseTaps_, noise_.data(), z.data(), z.size());
  }
}

void TRecordingFrameMaker::MakeReference(std::uint64_t frame, std::span<std::uint8_t> written, std::span<double> z) {
  CheckSizes(written, z);
  // The same draw as in Make, so equal frame numbers give equal bits, noise and shifts.
  DrawFrame(frame, written);
  std::vector<double> readBack(samples_);
  ReadBack(bitResponse_, written, firstSample_, readBack);
  if (settings_.jitter > 0) AddTransitionJitter(settings_.channel, written, epsilon_, firstSample_, readBack);
  for (std::size_t i = 0; i < samples_; ++i) readBack[i] += settings_.sigma * noise_[i];
  // z starts margin samples early: the same taps with the delay that many samples less.
  TEqualizerDesign early = settings_.design;
  // A smaller delay makes output 0 the sample z_{-margin}, as in Make.
  early.delay -= settings_.margin;
  Equalize(early, readBack, firstSample_, z);
}

void TRecordingFrameMaker::CheckSizes(std::span<const std::uint8_t> written, std::span<const double> z) const {
  // Relates z to the bits passed in; DrawFrame is what holds their number to frameBits.
  if (z.size() != written.size() + Memory() + 2 * static_cast<std::size_t>(settings_.margin))
    throw std::invalid_argument("a frame's samples are its margins, its bits and the tail");
}
