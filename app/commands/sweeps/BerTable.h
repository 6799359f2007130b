#pragma once
// The ideal channel's table of a BER sweep as CSV, one row a SNR point:
//   snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,threshold_errors,threshold_ber,bound
// Every column follows from the point's SNR and counts by the same code, and
// numbers print in their shortest exact form, so the same counts give the
// same bytes on any thread count and after merging shards.
//
// A shard's table (and with --meta any table, of either channel) starts with
// two comment lines that name the sweep and the shard, so that ber-merge adds
// up only shards of one sweep:
//   # e2pr4sim ber shard I/N, version V   (or "# e2pr4sim ber, version V" for a whole sweep)
//   # sweep snr=FROM:TO:STEP bits=N frame=L seed=S

#include <cstddef>
#include <string>
#include <string_view>

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/SweepRow.h"
#include "app/commands/sweeps/SweepTable.h"

extern const std::string_view kBerCsvHeader;
// The ideal channel's columns: a row's line and its reading.
extern const TSweepColumns<TSweepRow> kIdealSweepColumns;

// A row's line, with its line end.
std::string BerCsvRow(const TSweepRow& row);
// A row line of the table (without its line end) read back; throws
// std::runtime_error naming the line.
TSweepRow ParseBerCsvRow(std::string_view line, std::size_t lineNumber);

// The columns derived from a row's counts.
struct BerColumns {
  double sigma, ber, berLow, berHigh, thresholdBer, bound;
};
BerColumns DeriveBerColumns(const TSweepRow& row);

// The sweep a shard belongs to: everything but the shard's index.
std::string SweepIdentity(const BerRequest& request);
