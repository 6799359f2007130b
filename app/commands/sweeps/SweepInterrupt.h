#pragma once
// A sweep stopped by Ctrl+C, SIGTERM or SIGHUP: where the export's handler
// (app/export/ExportInterrupt.h) ends the program at once, a sweep's handler
// only notes the signal, so that the sweep stops its point in progress at the
// next block, keeps the points it finished and ends with 128 + the signal's
// number. A signal the program was started with ignored (nohup) stays ignored.

#include <atomic>
#include <csignal>
#include <cstddef>
#include <iosfwd>
#include <string>

class SweepInterrupt {
 public:
  SweepInterrupt();
  ~SweepInterrupt();
  SweepInterrupt(const SweepInterrupt&) = delete;
  SweepInterrupt& operator=(const SweepInterrupt&) = delete;

  // Set by the first of the signals; the points' loops read it at their block boundaries.
  static const std::atomic<bool>& Stop();
  // The signal that came, or 0.
  static int Signal();
  // "SIGINT", "SIGTERM" or "SIGHUP".
  static const char* SignalName(int signal);

  // The tests' hold: with E2PR4SIM_BER_HOLD_AT_POINT=K in the environment, the
  // sweep waits before its K-th point (from 1) until a signal comes, so that a
  // test can stop it after exactly K - 1 points.
  static void HoldIfAsked(std::size_t pointNumber);

  // The one line of a sweep a signal stopped, over the progress line it cut:
  // the signal, the points finished and, when they are in outFile, the
  // ber --resume that finishes it.
  static void SayCutShort(std::ostream& err, bool errIsTerminal, const std::string& outFile, std::size_t finished,
                          std::size_t points);

 private:
  struct sigaction previous_[3] = {};
};
