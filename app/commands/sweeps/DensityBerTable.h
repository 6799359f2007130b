#pragma once
// The tables of a recording-channel BER sweep as CSV, one row a (density,
// target, SNR_p) point:
//   channel,density,target,taps,jitter,snr_db,snr_t_db,snr_b_db,sigma,bits,bit_errors,ber,ber_low,ber_high,
//   error_events,user_bit_errors,user_ber,noise_enhancement_db,mse_loss_db,snr_det_eff_db
// and of --find, one row a (density, target):
//   channel,density,target,taps,jitter,ber,snr_db,snr_t_db,snr_low_db,snr_high_db,bits,reason
// With --detector the sweep's rows go on with
//   detector,predictor_order,sigma_w2,prediction_gain_db,d2min,snr_event_db,mean_abs_llr,llr_sign_errors
// (the LLR columns empty for a hard detector), and --find's rows gain, before reason,
//   detector,bound_d2min,bound_snr_db,bound_gap_db
// the unequalised channel's least distance (patterns up to 8 bits), the SNR_p
// where it gives BER 1e-4, and the row's SNR_p less that.
// A search that found no SNR leaves its SNR columns empty and says why in
// reason (empty for a search that found one), so that a sweep goes on past it.
// Bits are channel bits; the user bits are those of the sweep's precoder.
// snr_t_db is empty for tanh and erf (SNR_t is the Lorentzian's). Numbers print
// in their shortest exact form, so that the same counts give the same bytes on
// any thread count and after merging shards.
//
// A shard's table (and with --meta any table) starts with the two comment lines
// of every sweep's table (app/commands/sweeps/SweepTable.h), its sweep naming the channel
// range, the targets, taps, jitter, precoder, with --find the BER sought, SNR
// range, bits, frame and seed.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/DensityBerRequest.h"
#include "app/commands/sweeps/SweepRow.h"
#include "app/commands/sweeps/SweepTable.h"
#include "channel/prediction/ChannelDistanceBound.h"

// A row of --find: the SNR_p at which a density and target's channel-bit BER reaches the rate sought.
struct TDensityFindRow {
  TRecordingPlace place;
  double ber = 0;                                 // the rate sought
  double snrDb = 0, snrLowDb = 0, snrHighDb = 0;  // SNR_p
  std::uint64_t bits = 0;                         // of the two straddling points, or of the last point run
  std::string failure;          // why the search found no SNR (its SNRs are then 0); empty when it found one
  TChannelDistanceBound bound;  // with --detector, a found row's
};

// Whether the search of the row found its SNR.
inline bool Found(const TDensityFindRow& row) { return row.failure.empty(); }

extern const std::string_view kDensityBerCsvHeader;
extern const std::string_view kDensityFindCsvHeader;
// The recording sweep's columns and --find's: a row's line and its reading.
extern const TSweepColumns<TSweepRow> kRecordingSweepColumns;
extern const TSweepColumns<TDensityFindRow> kDensityFindColumns;
// The same with --detector.
extern const std::string_view kDetectorBerCsvHeader;
extern const std::string_view kDetectorFindCsvHeader;
extern const TSweepColumns<TSweepRow> kDetectorSweepColumns;
extern const TSweepColumns<TDensityFindRow> kDetectorFindColumns;
// The sweep's columns, by whether it names detectors.
const TSweepColumns<TSweepRow>& RecordingSweepColumns(const TDensityBerRequest& density);
const TSweepColumns<TDensityFindRow>& DensityFindColumns(const TDensityBerRequest& density);

// A row's line, with its line end.
std::string DensityBerCsvRow(const TSweepRow& row);
std::string DensityFindCsvRow(const TDensityFindRow& row);
// A row line (without its line end) read back; throws std::runtime_error naming the line.
TSweepRow ParseDensityBerCsvRow(std::string_view line, std::size_t lineNumber);
TDensityFindRow ParseDensityFindCsvRow(std::string_view line, std::size_t lineNumber);

// The columns that follow from a recording row's point and counts.
struct TDensityBerColumns {
  double snrTDb = 0;  // valid when hasSnrT
  bool hasSnrT = false;
  double snrBDb, sigma, ber, berLow, berHigh, userBer;
};
TDensityBerColumns DeriveDensityBerColumns(const TSweepRow& row);

std::string DensitySweepIdentity(const BerRequest& ber, const TDensityBerRequest& density);
