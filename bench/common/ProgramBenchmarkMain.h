#pragma once
// The main of a benchmark that drives one start of the program through all its
// cases: starts it (a `Session`, built on RunningProgram), runs the registered
// benchmarks, prints the summary, and ends the program before the benchmark
// library. A start that fails ends the benchmark with exit code 1.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <memory>

template <class Session, class Summary>
int RunBenchmarksOnOneStart(int argc, char** argv, const char* name, std::unique_ptr<Session>& session,
                            Summary printSummary) {
  benchmark::Initialize(&argc, argv);
  try {
    session = std::make_unique<Session>();
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", name, error.what());
    return 1;
  }
  session.reset();
  benchmark::Shutdown();
  return 0;
}
