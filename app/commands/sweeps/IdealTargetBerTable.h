#pragma once
// The table of a BER sweep on the ideal channel with targets named
// (--channel ideal --target T[,T]...), one row a (target, SNR) point, targets outermost:
//   target,snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,user_bit_errors,user_ber,bound
// SNR = 10 log10((|g|^2 / 4) / sigma^2) of the row's target. Bits are written
// (channel) bits, as on a recording channel, so that targets compare alike; the
// user bits are those of the sweep's precoder. bound is the target's
// minimum-distance estimate of the written-bit rate, (bit errors a position of
// its least-distance events) Q(d_min / 2 sigma). Numbers print in their
// shortest exact form, as in every sweep's table.

#include <string>
#include <string_view>
#include <vector>

#include "app/commands/figures/DensityPlot.h"
#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/DensityBerRequest.h"
#include "app/commands/sweeps/SweepRow.h"
#include "app/commands/sweeps/SweepTable.h"

extern const std::string_view kIdealTargetBerCsvHeader;
extern const TSweepColumns<TSweepRow> kIdealTargetSweepColumns;

std::string IdealTargetBerCsvRow(const TSweepRow& row);
// A row line (without its line end) read back; throws std::runtime_error naming the line.
TSweepRow ParseIdealTargetBerCsvRow(std::string_view line, std::size_t lineNumber);

// The noise's sigma and the minimum-distance estimate at a row's target and SNR.
struct TIdealTargetColumns {
  double sigma, bound;
};
TIdealTargetColumns DeriveIdealTargetColumns(const TSweepRow& row);

// The sweep a shard of it belongs to: "channel=ideal targets=pr4,epr4 precoder=4 snr=... bits=... frame=... seed=...".
std::string IdealTargetSweepIdentity(const BerRequest& ber, const TDensityBerRequest& density);

// A curve of written-bit error rate against SNR for each target, in the table's order.
std::vector<TPlotCurve> IdealTargetCurves(const std::vector<TSweepRow>& rows);
