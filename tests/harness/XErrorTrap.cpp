#include "tests/harness/XErrorTrap.h"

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

XErrorTrap::XErrorTrap(Display* display) : display_(display), outerTrapping_(trapping), outerError_(firstError) {
    installXErrorHandler();
    trapping = true;
    firstError = 0;
}

XErrorTrap::~XErrorTrap() {
    trapping = outerTrapping_;
    if (outerError_ != 0) firstError = outerError_;
}

bool XErrorTrap::failed() {
    XSync(display_, False);
    return firstError != 0;
}

int XErrorTrap::errorCode() const { return firstError; }

}  // namespace guitest
