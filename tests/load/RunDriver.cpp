#include "tests/load/RunDriver.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "tests/gui/ExpectedPicture.h"
#include "tests/load/ProcessStatus.h"

namespace load {

using guitest::HarnessError;
using guitest::Image;
using guitest::Millis;
using Clock = std::chrono::steady_clock;

namespace {

// The button's centre, in client coordinates.
constexpr int kButtonX = expected::kButtonLeft + expected::kButtonWidth / 2;
constexpr int kButtonY = expected::kButtonTop + expected::kButtonHeight / 2;

// How long the program must stay idle before its queue of presses counts as empty.
constexpr Millis kQuietSpell{300};

}  // namespace

RunDriver::RunDriver(const guitest::XServer& server, const guitest::ClientWindow& window, pid_t program,
                     Millis timeout)
    : server_(server), window_(window), program_(program), timeout_(timeout) {
  window_.focus();  // the key C goes to the focused window
}

void RunDriver::Run(int count) {
  for (int sent = 0; sent < count; sent += kPressesPerChunk) SendChunk(std::min(kPressesPerChunk, count - sent));
  runs_ += count;
  WaitForPlot(runs_);
}

void RunDriver::SendChunk(int presses) {
  const std::string repeat = std::to_string(presses);
  // Sending takes about 4 ms a press on a loaded machine: allow far more.
  const Millis sendTimeout = std::max(timeout_, Millis{presses * 100});
  if (chunksSent_++ % 2 == 0) {
    // No --window: that would send synthetic events, not input through the server (XTest).
    server_.runTool({"xdotool", "key", "--repeat", repeat, "--delay", "0", "c"}, sendTimeout);
  } else {
    server_.runTool({"xdotool", "mousemove", "--window", window_.idText(), std::to_string(kButtonX),
                     std::to_string(kButtonY), "click", "--repeat", repeat, "--delay", "0", "1"},
                    sendTimeout);
  }
}

void RunDriver::WaitForPlot(int run) const {
  const Image expectedPlot = expected::Plot(run);
  const auto deadline = Clock::now() + timeout_;
  Image shown;
  while (true) {
    shown = window_.grab({expected::kPlotLeft, expected::kPlotTop, expected::kPlotWidth, expected::kPlotHeight});
    if (expected::PlotDifferences(expectedPlot, shown) == 0) return;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(Millis{10});
  }
  throw HarnessError("run " + std::to_string(run) + " not shown within " + std::to_string(timeout_.count()) +
                     " ms: " + DescribeShownRun(shown, run));
}

void RunDriver::Settle() const {
  auto last = ProcessorTime(program_);
  auto quietSince = Clock::now();
  guitest::waitUntil("the program to handle every press sent", timeout_, [&] {
    const auto now = ProcessorTime(program_);
    if (now != last) {
      last = now;
      quietSince = Clock::now();
    }
    return Clock::now() - quietSince >= kQuietSpell;
  }, {}, Millis{20});
  WaitForPlot(runs_);
}

// Which run the plot shows, searched near the expected one: a lost press shows
// an earlier run, a doubled one a later run.
std::string RunDriver::DescribeShownRun(const Image& shown, int expectedRun) const {
  const int reach = 2 * kPressesPerChunk;
  for (int run = std::max(0, expectedRun - reach); run <= expectedRun + reach; ++run) {
    if (run != expectedRun && expected::PlotDifferences(expected::Plot(run), shown) == 0)
      return "the plot shows run " + std::to_string(run) + " instead";
  }
  return "the plot differs from it in " + std::to_string(expected::PlotDifferences(expected::Plot(expectedRun), shown)) +
         " pixels and shows no run within " + std::to_string(reach) + " of it";
}

}  // namespace load
