#pragma once
// Every vector kernel of the program, one table for each signature, widest
// first; kernels::Fastest (KernelTable.h) picks a table's row for this
// processor, and one test compares every row with its scalar twin bit for bit.

#include "channel/detectors/BcjrTrellis.h"
#include "channel/detectors/FrameErrors.h"
#include "channel/detectors/NpmlTrellis.h"
#include "channel/detectors/ViterbiTrellis.h"
#include "channel/kernels/KernelTable.h"
#include "channel/kernels/RecordingFrameKernels.h"
#include "channel/noise/NoiseBuilds.h"

namespace kernels {

// The Viterbi detector's forward passes on the E2PR4 target (ViterbiVector.cpp).
inline constexpr TKernel<trellis::TForward> kE2pr4Forward[] = {
    {"e2pr4_forward_avx512", TInstructionSet::Avx512F, &trellis::ForwardAvx512, &trellis::ForwardScalar},
    {"e2pr4_forward_avx2", TInstructionSet::Avx2, &trellis::ForwardAvx2, &trellis::ForwardScalar},
};
inline constexpr TKernel<trellis::TForwardFrames> kE2pr4ForwardPair[] = {
    {"e2pr4_forward_pair_avx512", TInstructionSet::Avx512F, &trellis::ForwardAvx512Pair,
     &trellis::EachAlone<trellis::ForwardScalar, 2>},
};
inline constexpr TKernel<trellis::TForwardFrames> kE2pr4ForwardQuad[] = {
    {"e2pr4_forward_quad_avx512", TInstructionSet::Avx512F, &trellis::ForwardAvx512Quad,
     &trellis::EachAlone<trellis::ForwardScalar, 4>},
};

// The forward passes on any target of memory 1 ... 4 (TargetViterbiVector.cpp).
inline constexpr TKernel<trellis::TForward> kTargetForward[] = {
    {"target_forward_avx512", TInstructionSet::Avx512F, &trellis::ForwardTargetAvx512, &trellis::ForwardTargetScalar},
    {"target_forward_avx2", TInstructionSet::Avx2, &trellis::ForwardTargetAvx2, &trellis::ForwardTargetScalar},
};
inline constexpr TKernel<trellis::TForwardFrames> kTargetForwardPair[] = {
    {"target_forward_pair_avx512", TInstructionSet::Avx512F, &trellis::ForwardTargetAvx512Pair,
     &trellis::EachAlone<trellis::ForwardTargetScalar, 2>},
};
inline constexpr TKernel<trellis::TForwardFrames> kTargetForwardQuad[] = {
    {"target_forward_quad_avx512", TInstructionSet::Avx512F, &trellis::ForwardTargetAvx512Quad,
     &trellis::EachAlone<trellis::ForwardTargetScalar, 4>},
};

// The noise-predictive detector's forward passes: the full-state trellis of the
// combined target (NpmlFullVector.cpp) and the per-survivor one (NpmlSurvivorVector.cpp).
inline constexpr TKernel<npml::TFullForward> kNpmlFullForward[] = {
    {"npml_full_forward_avx512", TInstructionSet::Avx512F, &npml::ForwardFullAvx512, &npml::ForwardFullScalar},
    {"npml_full_forward_avx2", TInstructionSet::Avx2, &npml::ForwardFullAvx2, &npml::ForwardFullScalar},
};
inline constexpr TKernel<npml::TSurvivorForward> kNpmlSurvivorForward[] = {
    {"npml_survivor_forward_avx512", TInstructionSet::Avx512F, &npml::ForwardSurvivorAvx512,
     &npml::ForwardSurvivorScalar},
    {"npml_survivor_forward_avx2", TInstructionSet::Avx2, &npml::ForwardSurvivorAvx2, &npml::ForwardSurvivorScalar},
};
inline constexpr TKernel<npml::TSurvivorForwardFrames> kNpmlSurvivorForwardPair[] = {
    {"npml_survivor_forward_pair_avx512", TInstructionSet::Avx512F, &npml::ForwardSurvivorAvx512Pair,
     &npml::EachSurvivorAlone<npml::ForwardSurvivorScalar, 2>},
};
// The soft-output detector's passes on a trellis of 2 ... 64 states (BcjrAvx512.cpp, BcjrAvx2.cpp).
inline constexpr TKernel<bcjr::TSoftPass> kBcjrMaxLog[] = {
    {"bcjr_maxlog_avx512", TInstructionSet::Avx512F, &bcjr::MaxLogAvx512, &bcjr::MaxLogScalar},
    {"bcjr_maxlog_avx2", TInstructionSet::Avx2, &bcjr::MaxLogAvx2, &bcjr::MaxLogScalar},
};
inline constexpr TKernel<bcjr::TSoftPass> kBcjrLogMap[] = {
    {"bcjr_logmap_avx512", TInstructionSet::Avx512F, &bcjr::LogMapAvx512, &bcjr::LogMapScalar},
    {"bcjr_logmap_avx2", TInstructionSet::Avx2, &bcjr::LogMapAvx2, &bcjr::LogMapScalar},
};

// The E2PR4 trace back of a pair (ViterbiVector.cpp).
inline constexpr TKernel<trellis::TTraceBackPair> kTraceBackPair[] = {
    {"trace_back_pair_avx512", TInstructionSet::Avx512FBwVl, &trellis::TraceBackPairAvx512, &trellis::TraceBackPair},
};

// The noise generator's normals of a chunk (Noise.cpp).
inline constexpr TKernel<noise::TChunkNormalsBuild> kChunkNormals[] = {
    {"chunk_normals_avx512", TInstructionSet::Avx512FBwVlDqCd, &noise::ChunkNormalsAvx512, &noise::ChunkNormalsPlain},
    {"chunk_normals_avx2", TInstructionSet::Avx2, &noise::ChunkNormalsAvx2, &noise::ChunkNormalsPlain},
};

// The recording channel's frame chain (DensityFrameKernels.cpp).
inline constexpr TKernel<recording_kernels::TAddRow> kAddRow[] = {
    {"add_row_avx512", TInstructionSet::Avx512F, &recording_kernels::AddRowAvx512, &recording_kernels::AddRowScalar},
};
inline constexpr TKernel<recording_kernels::TFilter> kFilter[] = {
    {"filter_avx512", TInstructionSet::Avx512F, &recording_kernels::FilterAvx512, &recording_kernels::FilterScalar},
};
inline constexpr TKernel<recording_kernels::TAddLorentzShift> kAddLorentzShift[] = {
    {"add_lorentz_shift_avx512", TInstructionSet::Avx512F, &recording_kernels::AddLorentzShiftAvx512,
     &recording_kernels::AddLorentzShiftScalar},
};

// The errors of a detected frame (FrameErrorsVector.cpp).
inline constexpr TKernel<frame_errors::TCount> kCountFrameErrors[] = {
    {"count_frame_errors_avx512", TInstructionSet::Avx512FBwVl, &frame_errors::CountAvx512, &frame_errors::CountScalar},
};

}  // namespace kernels
