// The AVX-512 pass of CountFrameErrors: 64 bits of each kind packed into a word
// (bit j of a word is bit 64 w + j of the frame), shifted across words with the
// previous word's top bits, and counted with popcounts.

// GCC 12 warns inside its own AVX-512 headers (an "undefined" register it leaves unset).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <bit>
#include <stdexcept>

#include "channel/detectors/FrameErrors.h"
#include "channel/simulator/ChannelModel.h"

namespace {

static_assert(kPrecoderDelay == 4 && kTargetMemory == 4, "the shifts below hold four bits of history");

// Bytes 0 or 1 of `valid` lanes, as the bits of a word.
__attribute__((target("avx512f,avx512bw,avx512vl"))) inline std::uint64_t PackBytes(const std::uint8_t* bytes,
                                                                                    __mmask64 valid) {
  const __m512i loaded = _mm512_maskz_loadu_epi8(valid, bytes);
  return _mm512_test_epi8_mask(loaded, loaded);
}

// The threshold detector's user bits of `valid` samples (up to 64), as the bits of a word: the
// level's index int(min(max(r, -3.5), 3.49) + 3.5) is even for a user bit 1.
__attribute__((target("avx512f,avx512bw,avx512vl"))) inline std::uint64_t ThresholdBits(const double* samples,
                                                                                        __mmask64 valid) {
  const __m512d lowest = _mm512_set1_pd(-3.5), highest = _mm512_set1_pd(3.49), offset = _mm512_set1_pd(3.5);
  const __m256i one = _mm256_set1_epi32(1);
  std::uint64_t bits = 0;
  for (int part = 0; part < 8; ++part) {
    const auto lanes = static_cast<__mmask8>(valid >> (8 * part));
    if (lanes == 0) break;
    const __m512d sample = _mm512_maskz_loadu_pd(lanes, samples + 8 * part);
    // max and min take their second operand on equality, as std::max and std::min do their first: the same value.
    const __m512d clamped = _mm512_min_pd(_mm512_max_pd(sample, lowest), highest);
    const __m256i index = _mm512_cvttpd_epi32(_mm512_add_pd(clamped, offset));
    const __mmask8 odd = _mm256_test_epi32_mask(index, one);
    bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(~odd & lanes)) << (8 * part);
  }
  return bits;
}

}  // namespace

namespace frame_errors {

__attribute__((target("avx512f,avx512bw,avx512vl"))) TFrameErrors CountAvx512(const TFrameBits& frame) {
  const std::size_t size = frame.userBits.size();
  if (frame.precoded.size() != size || frame.detected.size() != size || frame.samples.size() != size)
    throw std::invalid_argument("the frame's bits and samples differ in length");
  TFrameErrors errors;
  std::uint64_t previousDetected = 0, previousWrong = 0;  // the last word's bits; 0 before the frame
  for (std::size_t base = 0; base < size; base += 64) {
    const std::size_t rest = size - base;
    const __mmask64 valid = rest >= 64 ? ~__mmask64{0} : (__mmask64{1} << rest) - 1;
    const std::uint64_t user = PackBytes(frame.userBits.data() + base, valid);
    const std::uint64_t detected = PackBytes(frame.detected.data() + base, valid);
    const std::uint64_t wrong = detected ^ PackBytes(frame.precoded.data() + base, valid);
    // The detected user bit k is detected[k] xor detected[k - 4].
    const std::uint64_t detectedUser = detected ^ (detected << 4 | previousDetected >> 60);
    errors.bitErrors += std::popcount((detectedUser ^ user) & valid);
    // An error opens an event when the four bits before it agree.
    std::uint64_t recent = 0;
    for (int back = 1; back <= 4; ++back) recent |= wrong << back | previousWrong >> (64 - back);
    errors.errorEvents += std::popcount(wrong & ~recent);
    errors.thresholdErrors += std::popcount(ThresholdBits(frame.samples.data() + base, valid) ^ user);
    previousDetected = detected;
    previousWrong = wrong;
  }
  return errors;
}

}  // namespace frame_errors
