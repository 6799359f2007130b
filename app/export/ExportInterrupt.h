#pragma once
// An export stopped by Ctrl+C, SIGTERM or SIGHUP: the handler removes the
// files the export has begun (app/export/StagedFiles.h) and exits with 128 + the
// signal's number, as shells report a program a signal ended. A signal the
// program was started with ignored (nohup) stays ignored.
//
// The commit itself runs with the signals held. A signal that comes during it
// or after it finds the new set in place, where an interruption would promise
// the old one: the handler then says on standard error that the signal came
// too late to stop the export and exits 0.

#include <csignal>

#include "app/export/StagedFiles.h"

// While one lives, the three signals end the program through the handler.
class InterruptCleanup {
 public:
  InterruptCleanup();
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

 private:
  struct sigaction previous_[3] = {};
};

// The staged files the handler removes; forgetting them (when they are
// committed or removed) leaves the handler none. Call both only while the
// signals are held (SignalsHeld).
void WatchStagedFiles(const StagedFiles* files);
void ForgetStagedFiles(const StagedFiles* files);
// The new set stands: from now on a signal ends the program with status 0
// and its one line. Call while the signals are held.
void MarkExportCommitted();

// While one lives, the three signals wait: for steps a handler must not cut
// in half (making the staging folder, the commit).
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};
