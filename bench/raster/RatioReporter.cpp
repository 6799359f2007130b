/*
 * Records each benchmark's CPU time while passing the runs on to the console output, then divides
 * the recorded times for a closing summary. Times are stored in nanoseconds, so benchmarks shown
 * in different units can be compared. PrintRatios has to come after the benchmarks have run, since
 * it reads only what ReportRuns stored.
 */
#include "RatioReporter.h"

#include <cstdio>

namespace {

// The adjusted time comes in the run's own unit: 2.5 in microseconds becomes 2500.
double NanosecondsPerIteration(const benchmark::BenchmarkReporter::Run& run) {
  double seconds_per_unit = 1e-9;
  switch (run.time_unit) {
    case benchmark::kNanosecond:
      seconds_per_unit = 1e-9;
      break;
    case benchmark::kMicrosecond:
      seconds_per_unit = 1e-6;
      break;
    case benchmark::kMillisecond:
      seconds_per_unit = 1e-3;
      break;
    case benchmark::kSecond:
      seconds_per_unit = 1;
      break;
  }
  return run.GetAdjustedCPUTime() * seconds_per_unit * 1e9;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const std::string name = run.run_name.str();
    // Repetitions share a name, so the last one overwrites the earlier ones here; aggregates other
    // than the median are not stored.
    if (run.run_type == Run::RT_Iteration)
      times_[name] = NanosecondsPerIteration(run);
    else if (run.aggregate_name == "median")
      medians_[name] = NanosecondsPerIteration(run);
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::TimeOf(const std::string& name) const {
  if (auto it = medians_.find(name); it != medians_.end()) return it->second;
  if (auto it = times_.find(name); it != times_.end()) return it->second;
  return std::nullopt;
}

void PrintRatios(const RatioReporter& reporter, const std::vector<Ratio>& ratios) {
  std::printf("\nRatios of CPU time per iteration, measured in this run:\n");
  for (const Ratio& r : ratios) {
    const auto numerator = reporter.TimeOf(r.numerator);
    const auto denominator = reporter.TimeOf(r.denominator);
    if (!numerator || !denominator) continue;  // filtered out of this run
    std::printf("  %-44s %8.2f   (goal %s)\n", r.label.c_str(), *numerator / *denominator,
                r.goal.c_str());
  }
}
