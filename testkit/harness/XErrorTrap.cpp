#include "testkit/harness/XErrorTrap.h"

#include <cstdio>

namespace guitest {

namespace {

bool trapping = false;
int firstError = 0;

int handleError(Display* display, XErrorEvent* event) {
    if (trapping) {
        if (firstError == 0) firstError = event->error_code;
        return 0;
    }
    char text[256];
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "GUI harness: X error outside a trap: %s (request %d, resource 0x%lx)\n", text,
                 event->request_code, event->resourceid);
    return 0;
}

}  // namespace

void installXErrorHandler() { XSetErrorHandler(handleError); }

// A trap inside another keeps its errors to itself: on the way in and out it waits for the replies
// due, so that each error lands in the trap whose requests caused it, and the outer trap gets back
// exactly the error it had seen before.
XErrorTrap::XErrorTrap(Display* display) : display_(display), outerTrapping_(trapping) {
    installXErrorHandler();
    if (outerTrapping_) XSync(display_, False);
    outerError_ = firstError;
    trapping = true;
    firstError = 0;
}

XErrorTrap::~XErrorTrap() {
    if (outerTrapping_) XSync(display_, False);
    trapping = outerTrapping_;
    firstError = outerError_;
}

bool XErrorTrap::failed() {
    XSync(display_, False);
    return firstError != 0;
}

int XErrorTrap::errorCode() const { return firstError; }

}  // namespace guitest
