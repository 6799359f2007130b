#include "platform/EventHandler.h"

#include <errno.h>

#include <cstdio>
#include <exception>
#include <utility>

#include "messages/MessageText.h"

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
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, EscapedForMessage(e.what()).c_str());
  } catch (...) {
    std::fprintf(stderr, "%s: unknown exception\n", program_invocation_short_name);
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
