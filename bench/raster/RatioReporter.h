// A console reporter that also remembers each benchmark's time per iteration, so
// that ratios between benchmarks of the same run can be printed at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // CPU time per iteration in nanoseconds; the median when repetitions were asked for.
  std::optional<double> TimeOf(const std::string& name) const;

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> medians_;
};

// One line of the closing summary: numerator / denominator against a goal.
struct Ratio {
  std::string label;
  std::string numerator, denominator;
  std::string goal;  // e.g. "<= 1.1"
};

void PrintRatios(const RatioReporter& reporter, const std::vector<Ratio>& ratios);
