#pragma once
// Every stream of random numbers the program draws, in one list. A value is a
// fixed function of (seed, stream, index, position) (Noise.h), so two uses that
// shared a stream number would share their numbers: the static_assert below
// keeps every stream apart. The numbers are part of every table and picture the
// program writes; they never change.

#include <array>
#include <cstddef>
#include <cstdint>

// The ideal channel's BER point: frame f's user bits, keyed by f, and its noise, keyed by (SNR, f).
constexpr std::uint32_t kIdealPointBitsStream = 0xBE000001;
constexpr std::uint32_t kIdealPointNoiseStream = 0xBE000002;
// A recording channel's BER point: frame f's written bits, keyed by f (every density
// and target of a sweep sees the same data), its electronic noise and its transition
// jitter, both keyed by (SNR, f).
constexpr std::uint32_t kRecordingPointBitsStream = 0xDE000001;
constexpr std::uint32_t kRecordingPointNoiseStream = 0xDE000002;
constexpr std::uint32_t kRecordingPointJitterStream = 0xDE000003;
// The noise of the read-back samples before that noise's first, keyed by (SNR, f): the
// quiet medium a noise predictor reads ahead of the frame. A stream of its own,
// so the frame's own samples keep their noise whatever margin is asked for.
constexpr std::uint32_t kRecordingPointLeadNoiseStream = 0xDE000004;
// A coded frame on the AWGN channel: frame f's information bits, keyed by f, and its noise, keyed by (Eb/N0, f).
constexpr std::uint32_t kCodedAwgnBitsStream = 0xC0DE0001;
constexpr std::uint32_t kCodedAwgnNoiseStream = 0xC0DE0002;
// The detection window's run n on the ideal channel: one noise pattern, keyed by n.
constexpr std::uint32_t kIdealRunNoiseStream = 0xFFFF'FFFFu;
// The detection window's run n on a recording channel: its noise and jitter patterns, keyed by n.
constexpr std::uint32_t kRecordingRunNoiseStream = 0xFFFF'FFFDu;
constexpr std::uint32_t kRecordingRunJitterStream = 0xFFFF'FFFBu;
// Its noise on the read-back ahead of those samples, keyed by n, for a noise predictor's samples of the quiet medium.
constexpr std::uint32_t kRecordingRunLeadNoiseStream = 0xFFFF'FFF9u;

struct TNoiseStream {
  std::uint32_t number;
  const char* purpose;
};

constexpr std::array kNoiseStreams{
    TNoiseStream{kIdealPointBitsStream, "the ideal channel's BER point: user bits"},
    TNoiseStream{kIdealPointNoiseStream, "the ideal channel's BER point: noise"},
    TNoiseStream{kRecordingPointBitsStream, "a recording channel's BER point: written bits"},
    TNoiseStream{kRecordingPointNoiseStream, "a recording channel's BER point: electronic noise"},
    TNoiseStream{kRecordingPointJitterStream, "a recording channel's BER point: transition jitter"},
    TNoiseStream{kRecordingPointLeadNoiseStream, "a recording channel's BER point: noise ahead of the frame"},
    TNoiseStream{kCodedAwgnBitsStream, "a coded frame on the AWGN channel: information bits"},
    TNoiseStream{kCodedAwgnNoiseStream, "a coded frame on the AWGN channel: noise"},
    TNoiseStream{kIdealRunNoiseStream, "the detection window's run on the ideal channel: noise"},
    TNoiseStream{kRecordingRunNoiseStream, "the detection window's run on a recording channel: noise"},
    TNoiseStream{kRecordingRunJitterStream, "the detection window's run on a recording channel: jitter"},
    TNoiseStream{kRecordingRunLeadNoiseStream, "the detection window's run on a recording channel: noise ahead"},
};

template <std::size_t N>
constexpr bool NoiseStreamsAreDistinct(const std::array<TNoiseStream, N>& streams) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (streams[i].number == streams[j].number) return false;
  return true;
}
static_assert(NoiseStreamsAreDistinct(kNoiseStreams), "two uses of random numbers share a stream");
