// Start-up of the program against a bare FLTK window, measured in the same run under one private Xvfb:
// the time from fork/exec to the first shown frame (window viewable and client (40, 439) showing
// (0, 255, 0)), and the peak resident memory of the whole run (wait4's ru_maxrss after a window-manager
// style close). The goal is at most 1.3 times the bare window in both.
#include "tests/harness/GuiHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace guitest;

constexpr Rgb kFirstFrameColour{0, 255, 0};
constexpr int kProbeX = 40;
constexpr int kProbeY = 439;
constexpr int kRuns = 20;
constexpr double kGoal = 1.3;
const Millis kPatience{10000};

struct Subject {
    const char* name;
    const char* path;
    const char* caption;
};

struct Sample {
    double firstFrameMs = 0;
    double peakRssKiB = 0;
};

std::unique_ptr<XServer> server;
std::map<std::string, Sample> medians;  // by subject name, filled as each benchmark ends

Sample startOnce(const Subject& subject) {
    ChildProcess program = server->launch(subject.path);
    const ClientWindow window = server->waitForWindow(subject.caption, kPatience);
    window.waitForPixel(kProbeX, kProbeY, kFirstFrameColour, kPatience);
    const auto shown = std::chrono::steady_clock::now();
    window.close();
    const int exitCode = program.waitForExit(kPatience);
    if (exitCode != 0) throw HarnessError(std::string(subject.name) + " ended with " + std::to_string(exitCode));
    return {std::chrono::duration<double, std::milli>(shown - program.startTime()).count(),
            double(program.peakRssKiB())};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void setRatioCounters(benchmark::State& state, const Sample& program) {
    const auto bare = medians.find("bare_window");
    if (bare == medians.end()) return;
    state.counters["time_vs_bare"] = program.firstFrameMs / bare->second.firstFrameMs;
    state.counters["rss_vs_bare"] = program.peakRssKiB / bare->second.peakRssKiB;
}

void BM_Startup(benchmark::State& state, Subject subject) {
    std::vector<double> times, memory;
    try {
        startOnce(subject);  // untimed: loads the libraries and fonts into the page cache
        for (auto _ : state) {
            const Sample sample = startOnce(subject);
            state.SetIterationTime(sample.firstFrameMs / 1000);
            times.push_back(sample.firstFrameMs);
            memory.push_back(sample.peakRssKiB);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const Sample typical{median(times), median(memory)};
    medians[subject.name] = typical;
    state.counters["first_frame_ms"] = typical.firstFrameMs;
    state.counters["peak_rss_KiB"] = typical.peakRssKiB;
    if (std::string(subject.name) != "bare_window") setRatioCounters(state, typical);
}

BENCHMARK_CAPTURE(BM_Startup, bare_window, Subject{"bare_window", BARE_WINDOW_PATH, "Bare Window"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);

#ifdef E2PR4SIM_PATH
BENCHMARK_CAPTURE(BM_Startup, e2pr4sim, Subject{"e2pr4sim", E2PR4SIM_PATH, "E2PR4 Signal Simulator"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
#endif

void printSummary() {
    const auto bare = medians.find("bare_window");
    const auto program = medians.find("e2pr4sim");
    std::printf("\nStart-up, median of %d runs each under one Xvfb:\n", kRuns);
    for (const auto& [name, sample] : medians) {
        std::printf("  %-12s first frame %8.1f ms   peak RSS %8.0f KiB\n", name.c_str(), sample.firstFrameMs,
                    sample.peakRssKiB);
    }
    if (bare == medians.end() || program == medians.end()) {
        std::printf("  no ratio: e2pr4sim %s\n", program == medians.end() ? "was not measured" : "has no baseline");
        return;
    }
    const double time = program->second.firstFrameMs / bare->second.firstFrameMs;
    const double rss = program->second.peakRssKiB / bare->second.peakRssKiB;
    std::printf("  e2pr4sim / bare_window: time %.2f (%s), peak RSS %.2f (%s); goal at most %.1f\n", time,
                time <= kGoal ? "met" : "NOT met", rss, rss <= kGoal ? "met" : "NOT met", kGoal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        XServer::Options options;
        options.artifactsDir = std::filesystem::current_path() / "gui-artifacts" / "bench_startup";
        server = std::make_unique<XServer>(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    server.reset();
    benchmark::Shutdown();
    return 0;
}
