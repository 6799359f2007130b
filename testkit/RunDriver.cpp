#include "testkit/RunDriver.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "testkit/ExpectedPicture.h"
#include "testkit/ProcessStatus.h"

namespace load {

using guitest::HarnessError;
using guitest::Image;
using guitest::Millis;
using Clock = std::chrono::steady_clock;

namespace {

// How long the program must stay idle before its queue of presses counts as empty.
constexpr Millis kQuietSpell{300};

}  // namespace

RunDriver::RunDriver(const guitest::XServer& server, const guitest::ClientWindow& window, pid_t program, Millis timeout)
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
    server_.runTool({"xdotool", "mousemove", "--window", window_.idText(), std::to_string(expected::kButtonCentreX),
                     std::to_string(expected::kButtonCentreY), "click", "--repeat", repeat, "--delay", "0", "1"},
                    sendTimeout);
  }
}

void RunDriver::WaitForPlot(int run) const {
  try {
    expected::WaitForPlot(window_, expected::Plot(run), timeout_);
  } catch (const HarnessError&) {
    // Say which run it shows instead, if any: that tells a lost press from a doubled one.
    throw HarnessError("run " + std::to_string(run) + " not shown within " + std::to_string(timeout_.count()) +
                       " ms: " + DescribeShownRun(expected::GrabPlot(window_), run));
  }
}

void RunDriver::Settle() const {
  auto last = ProcessorTime(program_);
  auto quietSince = Clock::now();
  guitest::waitUntil(
      "the program to handle every press sent", timeout_,
      [&] {
        const auto now = ProcessorTime(program_);
        if (now != last) {
          last = now;
          quietSince = Clock::now();
        }
        return Clock::now() - quietSince >= kQuietSpell;
      },
      {}, Millis{20});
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
  return "the plot differs from it in " +
         std::to_string(expected::PlotDifferences(expected::Plot(expectedRun), shown)) +
         " pixels and shows no run within " + std::to_string(reach) + " of it";
}

}  // namespace load
