#pragma once
// e2pr4sim code-ber: a code's frame- and bit-error rates on the plain AWGN
// channel, one CSV row an Eb/N0 (channel/coding/AwgnPoint.h):
//   snr_db,code,rate,decoder,schedule,iterations,frames,frame_errors,fer,fer_low,
//   fer_high,bits,bit_errors,ber,mean_iterations
// snr_db is Eb/N0; bits count the information bits; fer_low and fer_high the 95 % interval.

#include "app/commands/cli/CommandSpec.h"

const TCommandSpec& CodedBerCommandSpec();
