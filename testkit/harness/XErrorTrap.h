#pragma once
// X protocol errors. Xlib's default handler prints and ends the process; a test must instead see a
// window that vanished between two requests as "not yet" or "gone". The harness installs its own
// handler once: inside an XErrorTrap errors are recorded for the caller, outside one they are printed.
#include <X11/Xlib.h>

namespace guitest {

// Installs the harness's handler (idempotent).
void installXErrorHandler();

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the replies to the requests made so far and tells whether any of them failed.
    // Requests that return a reply report their error by the time they return; no wait is needed.
    bool failed();
    // The X error code of the first failure seen so far (0: none).
    int errorCode() const;

private:
    Display* display_;
    bool outerTrapping_;
    int outerError_ = 0;
};

}  // namespace guitest
