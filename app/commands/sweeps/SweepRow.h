#pragma once
// A row of a `ber` sweep's table, on the ideal channel or a recording one: the
// point it measured (where on the recording channel, when it is one, and the
// SNR) and the counts its detector gave there. Both channels' tables, their
// readers, resume and merge hold rows of this one type; which columns a row
// prints is its table's (app/commands/sweeps/BerTable.h, DensityBerTable.h).

#include <cstdint>
#include <optional>
#include <string>

#include "channel/ber/BerStatistics.h"
#include "channel/ber/PointCounts.h"
#include "channel/recording/RecordingChannel.h"

// Where a point of a recording channel stands: the density of its shape, the
// target and the equaliser's taps, the jitter, and with --detector the detector.
struct TRecordingPlace {
  TTransitionShape shape = TTransitionShape::Lorentz;
  long densityMilli = 0;
  std::string target;  // as tables print it: "epr4", "gpr:5"
  int taps = 0;
  double jitter = 0;          // sigma_j / T
  std::string detector = {};  // with --detector: as tables print it ("npml:2"); empty: the plain Viterbi, unnamed
  friend bool operator==(const TRecordingPlace&, const TRecordingPlace&) = default;
};

// The equaliser a recording point designed, in the figures its table prints.
struct TDesignFigures {
  double noiseEnhancementDb = 0, mseLossDb = 0, snrDetEffDb = 0;
};

// What a sweep with --detector prints of the point's detector: its predictor's
// and target's figures (channel/prediction/PredictorReport.h) and, for a soft
// detector, its mean |LLR| (a figure of the row, so that it reads back exactly).
struct TDetectorColumns {
  int predictorOrder = 0;
  double sigmaW2 = 0, predictionGainDb = 0, d2min = 0, snrEventDb = 0;
  bool soft = false;
  double meanAbsLlr = 0;  // valid when soft
};

struct TSweepRow {
  std::optional<TRecordingPlace> recording;  // none: the ideal channel
  long snrMilliDb = 0;                       // SNR, or on a recording channel SNR_p
  TPointCounts counts;                       // a recording row's user-bit errors: the sweep's one precoder's
  TDesignFigures design;                     // a recording point's
  std::string idealTarget = {};              // the ideal channel's target named, as tables print it; empty: none
  TDetectorColumns detector = {};            // a point's with --detector
};

// A row's user-bit errors through the sweep's precoder; 0 on the ideal channel without a target named.
std::uint64_t UserBitErrors(const TSweepRow& row);
// Errors of some kind a bit of the row, 0 without bits.
double BitRate(const TSweepRow& row, std::uint64_t errors);
// The detector's bit-error rate, 0 without bits.
double RowBer(const TSweepRow& row);

// The 95 % interval of the row's bit-error rate. A row without error events is
// bounded by its own detector's least-distance events: the ideal E2PR4
// channel's user-bit errors, or the written-bit errors of the row's target (an
// optimised target as its point designed it; the ideal channel's target named). Throws std::invalid_argument for
// a target no option names.
TBerInterval RowInterval(const TSweepRow& row);

// "lorentz:2.5, epr4": where a recording point stands, as its progress line and messages name it.
std::string PlaceName(const TRecordingPlace& place);

// Whether two places are the same point of one sweep: the same density, target
// and detector (the shape, taps and jitter are the sweep's, named by its meta lines).
bool SameDensityAndTarget(const TRecordingPlace& a, const TRecordingPlace& b);

// Whether two rows measured the same point (their counts may differ).
bool SamePoint(const TSweepRow& a, const TSweepRow& b);
