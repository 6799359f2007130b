#include "platform/EventHandler.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace {

// Built on first use, so a hook installed while other globals are being
// constructed finds it ready.
THandlerFailureHook& FailureHook() {
  static THandlerFailureHook hook;
  return hook;
}

void ReportUnhandled() {
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Unknown exception\n");
  }
}

}  // namespace

void SetHandlerFailureHook(THandlerFailureHook hook) { FailureHook() = std::move(hook); }

void RunHandler(const TNotifyEvent& handler, TObject* sender) {
  if (!handler) return;
  try {
    handler(sender);
  } catch (...) {
    if (FailureHook()) FailureHook()(sender);
    else ReportUnhandled();
  }
}
