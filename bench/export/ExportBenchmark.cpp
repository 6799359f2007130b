// The headless exporter, measured in wall-clock time in one run against its
// baselines, all writing into one scratch folder:
//  - the tables of 10,000 runs (--no-png, about 120 MB) against writing the
//    same bytes with one fwrite per row (goal: at most 3 times as long);
//  - 1,000 runs with their pictures against the same runs' tables alone.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/export/Exporter.h"

namespace {

namespace fs = std::filesystem;

// The folder is made on the first call and shared by every later one. mkdtemp writes the final
// name over the X's in place, so the pattern has to be a modifiable string.
const fs::path& ScratchFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "e2pr4sim-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    return fs::path(pattern);
  }();
  return folder;
}

// getline drops the newline, so it is put back to keep the byte count equal to the file's. Binary
// mode leaves other bytes untouched.
std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line + '\n');
  return lines;
}

// The folder depends only on the pictures flag, so the 10,000-run and 1,000-run table benchmarks
// write to the same place.
void Export(benchmark::State& state, long runs, bool pictures) {
  const ExportRequest request{ScratchFolder() / (pictures ? "pictures" : "tables"), runs, pictures, {}};
  for (auto _ : state) ExportRuns(request);
}

void BM_ExportTables10000(benchmark::State& state) { Export(state, 10000, false); }
void BM_ExportTables1000(benchmark::State& state) { Export(state, 1000, false); }
void BM_ExportWithPictures1000(benchmark::State& state) { Export(state, 1000, true); }

// The rows of the 10,000-run tables, each written with its own fwrite.
void BM_FwritePerRow10000(benchmark::State& state) {
  // Everything up to the loop is untimed setup: the rows are exported once and held in memory, so
  // the loop pays for opening, writing and closing but not for reading or computing them.
  const fs::path source = ScratchFolder() / "source";
  ExportRuns({source, 10000, false, {}});
  std::map<std::string, std::vector<std::string>> files;
  for (const char* name : {"runs.csv", "waveform.csv"}) files[name] = ReadLines(source / name);
  fs::remove_all(source);
  const fs::path folder = ScratchFolder() / "fwrite";
  fs::create_directories(folder);
  for (auto _ : state) {
    for (const auto& [name, rows] : files) {
      std::FILE* out = std::fopen((folder / name).c_str(), "wb");
      if (!out) return state.SkipWithError("cannot open the baseline's file");
      for (const std::string& row : rows) std::fwrite(row.data(), 1, row.size(), out);
      // fclose flushes what stdio still buffers, so a write error can first show up here, and the
      // flush belongs to the measured time.
      if (std::fclose(out) != 0) return state.SkipWithError("cannot write the baseline's file");
    }
  }
}

// The median wall-clock time per iteration of each benchmark, for the ratios.
class RealTimeRatios : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Medians exist only because the benchmarks are repeated. The key is the bare function name,
    // without the suffixes for iterations and repeats, so Print can look it up by the plain name.
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        median_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  void Print(const char* label, const char* numerator, const char* denominator, const char* goal) const {
    const auto n = median_.find(numerator), d = median_.find(denominator);
    // A benchmark left out by a command-line filter has no median, and a zero denominator cannot
    // be divided by. Otherwise 300 ms over 120 ms prints as 2.50.
    if (n == median_.end() || d == median_.end() || d->second <= 0) {
      std::printf("%-44s  (not measured)\n", label);
      return;
    }
    std::printf("%-44s  %6.2f   goal %s\n", label, n->second / d->second, goal);
  }

 private:
  std::map<std::string, double> median_;
};

}  // namespace

// One iteration per repetition makes each sample one whole export, and the median is the third of
// five sorted times. All four share the millisecond unit, so their medians divide without
// conversion.
BENCHMARK(BM_FwritePerRow10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ExportTables10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ExportTables1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ExportWithPictures1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RealTimeRatios reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios of median wall-clock times:\n");
  reporter.Print("tables of 10,000 runs / fwrite per row", "BM_ExportTables10000", "BM_FwritePerRow10000", "<= 3");
  reporter.Print("1,000 runs with pictures / tables only", "BM_ExportWithPictures1000", "BM_ExportTables1000",
                 "reported");
  // The error_code overload keeps a failed removal from throwing after the results are printed.
  std::error_code ignored;
  fs::remove_all(ScratchFolder(), ignored);
  benchmark::Shutdown();
  return 0;
}
