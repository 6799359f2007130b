#pragma once
// The builds of the noise generator's inner loop, the normals of a chunk of
// Philox blocks: plain, AVX2 (x86-64-v3) and AVX-512 (x86-64-v4), one source
// compiled three times. Integer steps and IEEE add, multiply, divide and square
// root round alike at every vector width, so each build gives the plain one's
// values bit for bit. StandardNormals runs the widest build the processor has
// (the table of channel/kernels/Kernels.h).

#include <cstdint>
#include <span>

namespace noise {

// Blocks a chunk holds at most: their words sit in a small array the Box-Muller loop reads.
constexpr int kBlocksPerChunk = 64;

// out[0 ... 4 count - 1] = the normals of blocks first ... first + count - 1 of
// (seed, stream, index); count from 1 to kBlocksPerChunk.
using TChunkNormalsBuild = void(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::uint64_t first,
                                int count, double* out);
using TChunkNormals = TChunkNormalsBuild*;
TChunkNormalsBuild ChunkNormalsPlain, ChunkNormalsAvx2, ChunkNormalsAvx512;

// The widest build this processor runs.
TChunkNormals FastestChunkNormals();

// StandardNormals (channel/noise/Noise.h) through the given build.
void StandardNormalsWith(TChunkNormals chunkNormals, std::uint64_t seed, std::uint32_t stream, std::uint64_t index,
                         std::span<double> out);

}  // namespace noise
