/*
 * Decides what a stopping signal does to an export. InterruptCleanup installs OnInterrupt, which
 * reads two atomics: `watched`, the files to remove, and `committed`, which turns removal into a
 * late notice. SignalsHeld blocks the same signals while an export changes that state.
 */
#include "app/export/ExportInterrupt.h"

#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<const StagedFiles*> watched{nullptr};
std::atomic<bool> committed{false};

// The line for a signal that found the new set in place; async-signal-safe.
void SayTooLate(int signal) {
  const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
  constexpr char kRest[] = " came too late to stop the export: its new files are in place\n";
  ::iovec parts[] = {{const_cast<char*>("e2pr4sim: "), 10},
                     {const_cast<char*>(name), std::strlen(name)},
                     {const_cast<char*>(kRest), sizeof kRest - 1}};
  // One writev sends the three parts without building a string or using stdio, neither of which a
  // handler may do. The 10 above is the length of "e2pr4sim: ".
  [[maybe_unused]] const ssize_t written = ::writev(STDERR_FILENO, parts, 3);
}

extern "C" void OnInterrupt(int signal) {
  if (committed.load()) {
    SayTooLate(signal);
    ::_exit(0);
  }
  // SIGINT, number 2, exits with 130. _exit skips the exit handlers and static destructors, which
  // must not run inside a signal handler.
  if (const StagedFiles* files = watched.load()) RemoveStagedFiles(*files);
  ::_exit(128 + signal);
}

sigset_t InterruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

InterruptCleanup::InterruptCleanup() {
  // An earlier export in the same process may have left this true.
  committed.store(false);
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  action.sa_mask = InterruptSignals();  // a second Ctrl+C waits for the first to finish
  for (int i = 0; i < 3; ++i) {
    ::sigaction(kSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
  }
}

InterruptCleanup::~InterruptCleanup() {
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
}

void WatchStagedFiles(const StagedFiles* files) { watched.store(files); }

void MarkExportCommitted() { committed.store(true); }

// Clears `watched` only if it still points to these files, so a stage that is not the watched one
// leaves the other's entry alone.
void ForgetStagedFiles(const StagedFiles* files) { watched.compare_exchange_strong(files, nullptr); }

SignalsHeld::SignalsHeld() {
  const sigset_t set = InterruptSignals();
  ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

// Puts back the earlier mask instead of unblocking, so that holders nest: the one in
// ExportStage::Discard ends while Commit's still holds the signals.
SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
