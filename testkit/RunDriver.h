#pragma once
// Drives the program's button "&Click ro Run" with real X input, as fast as
// xdotool can send it, and checks the plot after every batch of presses: it
// must show exactly the run the presses reached, none lost and none doubled.
//
// Presses go in chunks of kPressesPerChunk, alternately as the key C and as
// mouse clicks on the button, so both ways of pressing it are under load.

#include <sys/types.h>

#include <string>

#include "testkit/harness/GuiHarness.h"

namespace load {

constexpr int kPressesPerChunk = 50;

class RunDriver {
 public:
  // `program` is the process behind `window`; `timeout` bounds each wait.
  RunDriver(const guitest::XServer& server, const guitest::ClientWindow& window, pid_t program,
            guitest::Millis timeout);

  // Presses the button `count` more times and waits until the plot shows the
  // run they reach; throws guitest::HarnessError naming the run it shows instead.
  void Run(int count);
  // Waits until the program has used no processor time for a while (every
  // press it was sent is handled), then checks the plot still shows runs().
  void Settle() const;

  int runs() const { return runs_; }

 private:
  void SendChunk(int presses);
  void WaitForPlot(int run) const;
  std::string DescribeShownRun(const guitest::Image& shown, int expectedRun) const;

  const guitest::XServer& server_;
  const guitest::ClientWindow& window_;
  pid_t program_;
  guitest::Millis timeout_;
  int runs_ = 0;
  int chunksSent_ = 0;
};

}  // namespace load
