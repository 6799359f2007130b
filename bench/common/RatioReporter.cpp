/*
 * Collects benchmark results by name while they arrive and delays the console table until the end.
 * ReportRuns files each time in nanoseconds and keeps the runs worth showing, and Finalize sorts
 * and prints those. Fastest and Median then answer from the stored times, which PrintRatios
 * divides, so it must come after the benchmarks have run.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>

namespace {

double NanosecondsPerIteration(const benchmark::BenchmarkReporter::Run& run) {
  double nanosecondsPerUnit = 1;
  switch (run.time_unit) {
    case benchmark::kNanosecond: nanosecondsPerUnit = 1; break;
    case benchmark::kMicrosecond: nanosecondsPerUnit = 1e3; break;
    case benchmark::kMillisecond: nanosecondsPerUnit = 1e6; break;
    case benchmark::kSecond: nanosecondsPerUnit = 1e9; break;
  }
  // The adjusted time is per iteration but in the run's own unit: 2.5 in milliseconds becomes
  // 2.5e6.
  return run.GetAdjustedCPUTime() * nanosecondsPerUnit;
}

std::optional<double> Find(const std::map<std::string, double>& times, const std::string& name) {
  if (auto it = times.find(name); it != times.end()) return it->second;
  return std::nullopt;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // The run name leaves out the aggregate's suffix, so repetitions, minimum and median share one
    // key.
    const std::string name = run.run_name.str();
    if (run.run_type == Run::RT_Iteration) {
      // Each repetition overwrites the last; the value counts only where no aggregate was stored.
      single_[name] = NanosecondsPerIteration(run);
      if (run.repetitions <= 1) kept_.push_back(run);
    } else if (run.aggregate_name == "min") {
      fastest_[name] = NanosecondsPerIteration(run);
    } else if (run.aggregate_name == "median") {
      median_[name] = NanosecondsPerIteration(run);
      kept_.push_back(run);
    }
  }
}

void RatioReporter::Finalize() {
  // The stable sort keeps arrival order within a family.
  std::stable_sort(kept_.begin(), kept_.end(),
                   [](const Run& a, const Run& b) { return a.family_index < b.family_index; });
  // The base version does the printing; the override would only collect the runs again.
  ConsoleReporter::ReportRuns(kept_);
  ConsoleReporter::Finalize();
}

std::optional<double> RatioReporter::Fastest(const std::string& name) const {
  if (auto time = Find(fastest_, name)) return time;
  return Find(single_, name);
}

std::optional<double> RatioReporter::Median(const std::string& name) const {
  if (auto time = Find(median_, name)) return time;
  return Find(single_, name);
}

benchmark::internal::Benchmark* WithMinimum(benchmark::internal::Benchmark* benchmark) {
  return benchmark->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void PrintRatios(const RatioReporter& reporter, const std::vector<Ratio>& ratios) {
  std::printf("\nRatios of CPU time per iteration in this run (fastest repetitions; medians):\n");
  for (const Ratio& r : ratios) {
    const auto numerator = reporter.Fastest(r.numerator), denominator = reporter.Fastest(r.denominator);
    const auto numeratorMedian = reporter.Median(r.numerator);
    const auto denominatorMedian = reporter.Median(r.denominator);
    if (!numerator || !denominator) continue;  // filtered out of this run
    // A numerator of 40 ms over 2 ms prints 20.00. The goal is only shown, not checked.
    std::printf("  %-30s %7.2f  (medians %7.2f)   goal %s\n", r.label.c_str(), *numerator / *denominator,
                *numeratorMedian / *denominatorMedian, r.goal.c_str());
  }
}
