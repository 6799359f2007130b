#pragma once
// The LDPC decoder's rows of the kernel table (channel/kernels/KernelTable.h):
// the lane kernel for AVX-512 and for AVX2, both with the plain build as twin.

#include "channel/coding/DecodeLanes.h"
#include "channel/kernels/KernelTable.h"

namespace kernels {

inline constexpr TKernel<ldpc::TDecodeLanes> kLdpcDecodeLanes[] = {
    {"ldpc_decode_lanes_avx512", TInstructionSet::Avx512F, &ldpc::DecodeLanesAvx512, &ldpc::DecodeLanesScalar},
    {"ldpc_decode_lanes_avx2", TInstructionSet::Avx2, &ldpc::DecodeLanesAvx2, &ldpc::DecodeLanesScalar},
};

}  // namespace kernels
