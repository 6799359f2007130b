#pragma once
// What `e2pr4sim ber` is asked to measure, and the readers of its option
// values. Each reader returns an empty string, or the one line that says what
// is wrong with the value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// SNR points in thousandths of a dB, so that 6:16:0.5 names the same points
// on every machine and prints them back exactly.
struct SnrRange {
  long fromMilliDb = 6000;
  long toMilliDb = 16000;
  long stepMilliDb = 1000;
};

struct ShardChoice {
  std::uint64_t index = 0;  // this process takes the frames f = index (mod count)
  std::uint64_t count = 1;
};

constexpr std::uint64_t kMaxBerBits = 1'000'000'000'000'000;
constexpr int kMaxFrameBits = 1'000'000;
constexpr int kMaxSnrPoints = 1000;
// Within these sigma stays a finite, non-zero number (10^(SNR/10) neither
// underflows nor overflows), so that every column of the table is a number.
constexpr long kMinSnrMilliDb = -300'000, kMaxSnrMilliDb = 300'000;
constexpr unsigned kMaxThreads = 1024;
// A shard has a row for every point of its sweep, and ber-merge reads at most
// this many: a sweep with more points is not split into shards.
constexpr std::uint64_t kMaxShardPoints = 1'000'000;

struct BerRequest;
struct TDensityBerRequest;

// An option that names the sweep (--snr, --seed, --channel ...) as it was
// given, so that `ber --resume FILE` can set it again over the sweep the
// table names. Empty, or what is wrong with the value.
struct TGivenSweepOption {
  std::string (*set)(BerRequest& ber, TDensityBerRequest& density, std::string_view value);
  std::string value;
};

struct BerRequest {
  SnrRange snr;
  std::string snrText;                    // --snr as given, for a refusal; empty: the default
  std::optional<std::uint64_t> bits;      // a fixed budget of bits a point
  std::uint64_t minEvents = 100;          // else: until this many Viterbi error events ...
  std::uint64_t maxBits = 1'000'000'000;  // ... or this many bits
  bool eventBudgetGiven = false;          // --min-events or --max-bits was given
  int frameBits = 4096;
  std::uint64_t seed = 1;
  unsigned threads = 0;  // 0: one for each core
  std::optional<ShardChoice> shard;
  std::string outFile;                               // empty: standard output
  std::string plotFile;                              // empty: no picture
  bool meta = false;                                 // the table starts with the lines that say how it was made
  std::string resumeFile;                            // empty: a new sweep; else the table whose missing points to run
  std::vector<TGivenSweepOption> sweepOptionsGiven;  // in the order given
};

// The bits a point may run: --bits N rounded up to whole frames (at least N),
// else --max-bits.
std::uint64_t PointBitBudget(const BerRequest& request);
// The bits a point runs at most, as the point runner counts its budget
// (channel/ber/PointRunner.h): whole frames, rounded down, at least one.
std::uint64_t PointBitsAtMost(const BerRequest& request);

// The points FROM, FROM+STEP, ... up to TO, in thousandths of a dB.
std::vector<long> SnrPointsMilliDb(const SnrRange& range);
// "12", "12.5", "-3.25": the shortest decimal form of a point.
std::string MilliDbText(long milliDb);

std::string SetSnrRange(BerRequest& request, std::string_view text);
std::string SetBitBudget(BerRequest& request, std::string_view text);
std::string SetMinEvents(BerRequest& request, std::string_view text);
std::string SetMaxBits(BerRequest& request, std::string_view text);
std::string SetFrameBits(BerRequest& request, std::string_view text);
std::string SetSeed(BerRequest& request, std::string_view text);
std::string SetThreads(BerRequest& request, std::string_view text);
std::string SetShard(BerRequest& request, std::string_view text);
std::string SetOutFile(BerRequest& request, std::string_view text);
std::string SetPlotFile(BerRequest& request, std::string_view text);
std::string SetMeta(BerRequest& request, std::string_view text);
std::string SetResumeFile(BerRequest& request, std::string_view text);

// The choices that only make sense together: --bits against the event budget,
// --shard needs --bits. Empty, or what is wrong.
std::string CheckBerRequest(const BerRequest& request);
