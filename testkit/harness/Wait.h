#pragma once
// Bounded waiting. Every wait in the harness goes through waitUntil, so none can hang a test run:
// when the time is up it throws a HarnessError naming what it waited for.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace guitest {

using Millis = std::chrono::milliseconds;

// The timeout used when a call is given none: 5 s, or GUI_HARNESS_TIMEOUT_MS from the environment
// (for slow machines).
Millis defaultTimeout();

// Polls `done` every `pollEvery` until it returns true; throws HarnessError("timed out after N ms
// waiting for <what>[; <lastSeen()>]") when `timeout` passes first. `done` is always tried at least once.
void waitUntil(const std::string& what, Millis timeout, const std::function<bool()>& done,
               const std::function<std::string()>& lastSeen = {}, Millis pollEvery = Millis{1});

}  // namespace guitest
