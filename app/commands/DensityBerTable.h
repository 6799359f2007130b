#pragma once
// The tables of a recording-channel BER sweep as CSV, one row a (density,
// target, SNR_p) point:
//   channel,density,target,taps,jitter,snr_db,snr_t_db,snr_b_db,sigma,bits,bit_errors,ber,ber_low,ber_high,
//   error_events,user_bit_errors,user_ber,noise_enhancement_db,mse_loss_db,snr_det_eff_db
// and of --find, one row a (density, target):
//   channel,density,target,taps,jitter,ber,snr_db,snr_t_db,snr_low_db,snr_high_db,bits
// Bits are channel bits; the user bits are those of the sweep's precoder.
// snr_t_db is empty for tanh and erf (SNR_t is the Lorentzian's). Numbers print
// in their shortest exact form, so that the same counts give the same bytes on
// any thread count and after merging shards.
//
// A shard's table (and with --meta any table) starts with the two comment lines
// of the ideal channel's (app/commands/BerTable.h), its sweep naming the channel
// range, the targets, taps, jitter, precoder, with --find the BER sought, SNR
// range, bits, frame and seed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/BerRequest.h"
#include "app/commands/DensityBerRequest.h"
#include "app/commands/SweepTable.h"
#include "channel/ber/PointRunner.h"

struct TDensityBerRow {
  TTransitionShape shape = TTransitionShape::Lorentz;
  long densityMilli = 0;
  std::string target;
  int taps = 0;
  double jitter = 0;
  long snrMilliDb = 0;
  TPointCounts counts;  // userBitErrors holds the sweep's precoder's count only
  double noiseEnhancementDb = 0, mseLossDb = 0, snrDetEffDb = 0;
};

struct TDensityFindRow {
  TTransitionShape shape = TTransitionShape::Lorentz;
  long densityMilli = 0;
  std::string target;
  int taps = 0;
  double jitter = 0;
  double ber = 0;                                 // the rate sought
  double snrDb = 0, snrLowDb = 0, snrHighDb = 0;  // SNR_p
  std::uint64_t bits = 0;                         // of the two straddling points
};

extern const std::string_view kDensityBerCsvHeader;
extern const std::string_view kDensityFindCsvHeader;

std::string DensityBerCsv(const std::vector<TDensityBerRow>& rows);
std::string DensityFindCsv(const std::vector<TDensityFindRow>& rows);
// A row's line, with its line end.
std::string DensityBerCsvRow(const TDensityBerRow& row);
std::string DensityFindCsvRow(const TDensityFindRow& row);
// A row line (without its line end) read back; throws std::runtime_error naming the line.
TDensityBerRow ParseDensityBerCsvRow(std::string_view line, std::size_t lineNumber);
TDensityFindRow ParseDensityFindCsvRow(std::string_view line, std::size_t lineNumber);

// The columns that follow from a row's point and counts.
struct TDensityBerColumns {
  double snrTDb = 0;  // valid when hasSnrT
  bool hasSnrT = false;
  double snrBDb, sigma, ber, berLow, berHigh, userBer;
};
TDensityBerColumns DeriveDensityBerColumns(const TDensityBerRow& row);

std::string DensitySweepIdentity(const BerRequest& ber, const TDensityBerRequest& density);
std::string DensityShardPreamble(const BerRequest& ber, const TDensityBerRequest& density);
// The table of the sweep (or with --find, the search) asked for, as it runs:
// a row a point of the sweep, or with --find a row a density and target.
TSweepTableFormat DensityTableFormat(const BerRequest& ber, const TDensityBerRequest& density);

// A shard file of a recording sweep read back. Throws std::runtime_error naming the line that is wrong.
struct TDensityBerShard {
  std::uint64_t index = 0, count = 0;
  std::string sweep;
  std::vector<TDensityBerRow> rows;
};
TDensityBerShard ParseDensityBerShard(std::string_view text);
// Whether a shard file's table is a recording sweep's (its third line is that header).
bool IsDensityBerShard(std::string_view text);
