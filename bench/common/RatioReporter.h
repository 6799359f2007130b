// A console reporter for repeated, interleaved runs: it keeps each benchmark's
// fastest and median time per iteration so that ratios between benchmarks of the
// same run can be printed at the end. It shows the medians only, in registration
// order once all runs are done (interleaving would otherwise shuffle them).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // CPU nanoseconds per iteration: the fastest repetition ("min"), or the median;
  // without repetitions, the single run.
  std::optional<double> Fastest(const std::string& name) const;
  std::optional<double> Median(const std::string& name) const;

 private:
  std::vector<Run> kept_;
  std::map<std::string, double> single_, fastest_, median_;
};

// Adds the "min" statistic that the ratios use.
benchmark::internal::Benchmark* WithMinimum(benchmark::internal::Benchmark* benchmark);

// One line of the closing summary: numerator / denominator against a goal.
struct Ratio {
  std::string label;
  std::string numerator, denominator;
  std::string goal;  // e.g. "<= 1.1"
};

void PrintRatios(const RatioReporter& reporter, const std::vector<Ratio>& ratios);
