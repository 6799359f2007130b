#include "app/export/ExportInterrupt.h"

#include <unistd.h>

#include <atomic>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<const StagedFiles*> watched{nullptr};

extern "C" void OnInterrupt(int signal) {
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

void ForgetStagedFiles(const StagedFiles* files) { watched.compare_exchange_strong(files, nullptr); }

SignalsHeld::SignalsHeld() {
  const sigset_t set = InterruptSignals();
  ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
