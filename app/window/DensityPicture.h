#pragma once
// The detection window's picture for a run read back through a recording
// channel, in the ideal channel's layout (DetectionPicture.h):
//   the top panel, one of two views (TDensityView):
//   the samples  the equalised samples z_k as yellow rings, the target's levels
//                the sent path would have as white markers, the target's
//                distinct levels as green lines and the decision boundaries
//                half-way between them (dashed); the red line ends the data,
//                the m tail samples stand right of it
//   the bits     rows Sent and Viterbi (user bits), a wrong bit red; the bit axis
//                right under them (PictureLayout.h)
//   the trellis  the target's 2^m states spread over the rows shown by Nf + m + 1
//                times; the survivors thin, the Viterbi path thick with a
//                square on each node, the sent path beside it (3 pixels lower)
//                where the two part, error events shaded and labelled with
//                their squared distance (TargetRunEvents.h)

#include <cstdint>
#include <span>
#include <vector>

#include "app/window/PictureLayout.h"
#include "channel/runs/RecordingRun.h"
#include "channel/runs/RunEye.h"

// The target's distinct noiseless levels, lowest first.
std::vector<double> TargetLevels(const TPartialResponseTarget& target);

// What the top panel shows, in the order V steps through them:
//   Equalized  the equalised samples against the target's levels
//   ReadBack   the continuous noiseless waveform r(t) (white), the noisy
//              read-back samples on it (yellow rings) and under it a red tick at
//              each written transition (its bar at the top for a rising one, at
//              the bottom for a falling one), on grid lines at the value labels'
//              rows, the axis fitted to the read-back's peak (ReadBackUnit)
//   Eye        the eye diagram of the runs kept (EyePicture.h)
//   Equalizer  the equaliser's taps as a stem plot (TapsPicture.h)
enum class TDensityView { Equalized, ReadBack, Eye, Equalizer };
constexpr int kDensityViews = 4;

// The value a row of the value labels stands for in the read-back view: fitted
// to the largest magnitude of r(t) over the columns drawn and of the noisy samples.
double ReadBackUnit(const TRecordingRun& run, const TRecordingChannel& channel);
// The value a row of the value labels stands for in `view`: 1 for the equalised samples.
double ViewUnit(const TRecordingRun& run, const TRecordingChannel& channel, TDensityView view);

// Draws the whole picture over what the buffer held (kWidth x kHeight, row 0 the bottom row), its
// rows below the top panel as `layout` puts them (RecordingLayout for the run's target).
void DrawDensityPicture(std::uint8_t* const* table, const TRecordingRun& run, const TRecordingChannel& channel,
                        TDensityView view, std::span<const TRunEye> eyes, const TPictureLayout& layout);
