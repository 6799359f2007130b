#pragma once
// Noise and data of the detection runs from a counter-based generator,
// Philox4x32-10 (Random123): every value is a fixed function of its address
// (seed, stream, index, position), the same for any thread count, shard split or
// machine. The key is the 64-bit seed; the counter is
//   {position / 4, index low 32 bits, index high 32 bits, stream},
// and one Philox block gives four 32-bit words w0 ... w3.
//
// Standard normals, four per block, by Box-Muller on the pairs (w0, w1) and
// (w2, w3): u = (w + 1/2) / 2^32 lies in (0, 1) and is never 0 or 1;
// r = sqrt(-2 ln u_first), angle = 2 pi u_second, normals r cos(angle) and
// r sin(angle) in that order. ln, cos and sin are the program's own
// polynomials in plain double arithmetic (no fused operations), so the values are
// the same on every machine and standard library. |z| <= 6.77 by construction.
//
// Random bits: bit j of word w0 ... w3 in turn, 128 bits per block.

#include <cstdint>
#include <span>

// The standard deviation of the noise at an SNR in dB, SNR := 10 log10(2.5 / sigma^2),
// 2.5 being the mean power of the target's samples for random data.
double SigmaForSnrDb(double snrDb);
// The same for a target of another signal power: SNR := 10 log10(signalPower / sigma^2).
double SigmaForSnrDb(double snrDb, double signalPower);

// out[i] = the standard normal at position i of (seed, stream, index).
void StandardNormals(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::span<double> out);

// out[i] = random bit 0 or 1 at position i of (seed, stream, index).
void RandomBits(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::span<std::uint8_t> out);

// The Box-Muller step on two words, as StandardNormals uses it.
struct TNormalPair {
  double first, second;
};
TNormalPair BoxMuller(std::uint32_t radiusWord, std::uint32_t angleWord);
