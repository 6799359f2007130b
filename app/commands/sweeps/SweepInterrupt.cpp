/*
 * Turns a stop signal into a flag that the sweep polls. The constructor clears the shared state
 * and installs the handler, the handler records the signal, and the destructor puts the earlier
 * handlers back. The flag and the signal's number are static to the program, so constructing a
 * second object would wipe a stop already noted.
 */
#include "app/commands/sweeps/SweepInterrupt.h"

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "messages/MessageText.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A handler can interrupt the very code that holds a lock, so an atomic built on one could
// deadlock there.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the handler may only touch lock-free atomics");
std::atomic<bool> stopAsked{false};
std::atomic<int> stopSignal{0};

extern "C" void OnSweepInterrupt(int signal) {
  int none = 0;
  // The number is stored before the flag, so whoever sees the flag set also finds a signal to
  // name.
  stopSignal.compare_exchange_strong(none, signal);  // the first signal names the stop
  stopAsked.store(true);
}

}  // namespace

SweepInterrupt::SweepInterrupt() {
  // Cleared before the handler goes in; clearing afterwards could lose a signal that came in
  // between.
  stopAsked.store(false);
  stopSignal.store(0);
  struct sigaction action {};
  action.sa_handler = OnSweepInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a write under way finishes; the sweep looks at the flag after it
  // The old action is saved for all three signals, even one left ignored, so the destructor can
  // restore them without knowing which were replaced.
  for (int i = 0; i < 3; ++i) {
    ::sigaction(kSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
  }
}

SweepInterrupt::~SweepInterrupt() {
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
}

const std::atomic<bool>& SweepInterrupt::Stop() { return stopAsked; }

int SweepInterrupt::Signal() { return stopSignal.load(); }

const char* SweepInterrupt::SignalName(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "a signal";
}

void SweepInterrupt::HoldIfAsked(std::size_t pointNumber) {
  const char* hold = std::getenv("E2PR4SIM_BER_HOLD_AT_POINT");
  // The number is compared as text, so "3" holds point 3 and "03" holds none.
  if (!hold || std::to_string(pointNumber) != hold) return;
  while (!stopAsked.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void SweepInterrupt::SayCutShort(std::ostream& err, bool errIsTerminal, const std::string& outFile,
                                 std::size_t finished, std::size_t points) {
  // On a terminal this returns to the line's start and erases it; other outputs get no control
  // characters.
  if (errIsTerminal) err << "\r\033[K";
  err << "e2pr4sim: " << SignalName(Signal()) << " cut the sweep short after " << finished << " of " << points
      << " points";
  if (!outFile.empty() && finished > 0) err << "; ber --resume " << QuotedForMessage(outFile) << " finishes it";
  err << '\n' << std::flush;
}
