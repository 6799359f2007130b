#pragma once
// How an LDPC decoder runs, and the one reader of its options:
//   --decoder spa | nms:ALPHA | oms:BETA   sum-product (tanh rule), normalised
//                                          min-sum (0 < ALPHA <= 1), offset min-sum (0 <= BETA <= 10)
//   --schedule flooding | layered          all checks from the last iteration's messages,
//                                          or check by check with the posteriors updated at once
//   --iterations N                         1 ... 999999
//   --stop                                 end a frame's decoding once its syndrome is zero

#include <string>
#include <string_view>

enum class TCheckRule { SumProduct, NormalisedMinSum, OffsetMinSum };
enum class TSchedule { Flooding, Layered };

struct TDecoderSettings {
  TCheckRule rule = TCheckRule::NormalisedMinSum;
  float alpha = 0.75f;  // normalised min-sum's factor
  float beta = 0.5f;    // offset min-sum's offset
  TSchedule schedule = TSchedule::Layered;
  int iterations = 10;
  bool stopWhenValid = false;
};

constexpr int kMostIterations = 999'999;

// Each reads its option's value into the settings, or returns the one line that refuses it.
std::string ReadDecoderRule(std::string_view text, TDecoderSettings& settings);
std::string ReadSchedule(std::string_view text, TDecoderSettings& settings);
std::string ReadIterations(std::string_view text, TDecoderSettings& settings);

// "nms:0.75", "spa", ... as a table's column names the decoder; "layered" or "flooding".
std::string DecoderRuleName(const TDecoderSettings& settings);
std::string ScheduleName(TSchedule schedule);
