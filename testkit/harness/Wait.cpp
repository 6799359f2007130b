/*
 * Supplies the default time limit and the polling loop behind the harness's waits.
 */
#include "testkit/harness/Wait.h"

#include "testkit/harness/HarnessError.h"

#include <cstdlib>
#include <thread>

namespace guitest {

Millis defaultTimeout() {
    if (const char* fromEnv = std::getenv("GUI_HARNESS_TIMEOUT_MS")) {
        char* end = nullptr;
        const long ms = std::strtol(fromEnv, &end, 10);
        // The whole value must be a positive decimal number: "250" gives 250 ms, while "250ms" and
        // "0" fall through to 5000.
        if (end != fromEnv && *end == '\0' && ms > 0) return Millis{ms};
    }
    return Millis{5000};
}

void waitUntil(const std::string& what, Millis timeout, const std::function<bool()>& done,
               const std::function<std::string()>& lastSeen, Millis pollEvery) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return;
        // The clock is read only after done() has failed, so lastSeen() describes that latest try.
        if (std::chrono::steady_clock::now() >= deadline) {
            throw HarnessError("timed out after " + std::to_string(timeout.count()) + " ms waiting for " + what +
                               (lastSeen ? "; " + lastSeen() : std::string()));
        }
        std::this_thread::sleep_for(pollEvery);
    }
}

}  // namespace guitest
