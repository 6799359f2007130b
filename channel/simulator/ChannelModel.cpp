/*
 * Turns a raw bit sequence into precoded bits, target samples and NRZI bits. The arithmetic sits
 * in two templates, so the integer and byte overloads follow the same formulas. EncodeChannel has
 * to precode first, because the other two steps read the precoded bits. Lengths are not checked:
 * every loop runs over its input span, so an output must be at least that long.
 */
#include "channel/simulator/ChannelModel.h"

#include <algorithm>

namespace {

template <class Bit>
void PrecodeAny(std::span<const Bit> raw, std::span<Bit> precoded) {
  // Must run forward, since from index 4 on each bit reads an earlier output: raw 1,0,0,0,1 gives
  // 1,0,0,0,0, the last being 1 xor precoded[0].
  for (std::size_t k = 0; k < raw.size(); ++k)
    precoded[k] = k < kPrecoderDelay ? raw[k] : raw[k] ^ precoded[k - kPrecoderDelay];
}

template <class Bit, class Sample>
void TargetAny(std::span<const Bit> precoded, std::span<Sample> sampled) {
  // The first four samples leave out the terms with an index below 0.
  auto b = [precoded](std::size_t k, std::size_t delay) { return k < delay ? 0 : int{precoded[k - delay]}; };
  // The minimum keeps sequences shorter than the memory inside the span.
  const std::size_t head = std::min<std::size_t>(kTargetMemory, precoded.size());
  for (std::size_t k = 0; k < head; ++k)
    sampled[k] = static_cast<Sample>(b(k, 0) + 2 * b(k, 1) - 2 * b(k, 3) - b(k, 4));
  // From here no term reaches before the start, so the delay test is dropped. Five ones from the
  // start give 1, 3, 3, 1, 0.
  for (std::size_t k = head; k < precoded.size(); ++k)
    sampled[k] = static_cast<Sample>(int{precoded[k]} + 2 * int{precoded[k - 1]} - 2 * int{precoded[k - 3]} -
                                     int{precoded[k - 4]});
}

}  // namespace

void PrecodeBits(std::span<const std::int32_t> raw, std::span<std::int32_t> precoded) { PrecodeAny(raw, precoded); }
void PrecodeBits(std::span<const std::uint8_t> raw, std::span<std::uint8_t> precoded) { PrecodeAny(raw, precoded); }

void TargetSamples(std::span<const std::int32_t> precoded, std::span<std::int32_t> sampled) {
  TargetAny(precoded, sampled);
}
void TargetSamples(std::span<const std::uint8_t> precoded, std::span<double> sampled) { TargetAny(precoded, sampled); }

void NrziBits(std::span<const std::int32_t> precoded, std::span<std::int32_t> nrzi) {
  for (std::size_t k = 0; k < precoded.size(); ++k) nrzi[k] = k == 0 ? precoded[0] : precoded[k] ^ precoded[k - 1];
}

void EncodeChannel(std::span<const std::int32_t> raw, std::span<std::int32_t> precoded, std::span<std::int32_t> sampled,
                   std::span<std::int32_t> nrzi) {
  PrecodeBits(raw, precoded);
  TargetSamples(precoded, sampled);
  NrziBits(precoded, nrzi);
}

void EncodeChannel(const std::int32_t raw[kBitsPerRun], std::int32_t precoded[kBitsPerRun],
                   std::int32_t sampled[kBitsPerRun], std::int32_t nrzi[kBitsPerRun]) {
  EncodeChannel(std::span<const std::int32_t>(raw, kBitsPerRun), std::span<std::int32_t>(precoded, kBitsPerRun),
                std::span<std::int32_t>(sampled, kBitsPerRun), std::span<std::int32_t>(nrzi, kBitsPerRun));
}
