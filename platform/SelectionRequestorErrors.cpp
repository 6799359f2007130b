#include "platform/SelectionRequestorErrors.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xproto.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

XErrorHandler previousHandler = nullptr;

// Where a reader asked the answer to go.
struct TRequestor {
  Window window = None;
  Atom property = None;
};

// The readers that asked lately. An error is ignored only for one of them: an
// error about any other window is a fault of the program's own.
std::array<TRequestor, 16> requestors{};
std::size_t nextRequestor = 0;

// Sees each event before the toolkit, which then answers the request as always.
int NoteRequestor(void* event, void*) {
  const XEvent& xevent = *static_cast<const XEvent*>(event);
  if (xevent.type == SelectionRequest) {
    requestors[nextRequestor] = {xevent.xselectionrequest.requestor, xevent.xselectionrequest.property};
    nextRequestor = (nextRequestor + 1) % requestors.size();
  }
  return 0;
}

// The answer to a selection request is a property written on the reader's
// window and an event sent to it: both fail when that window has gone, and
// the property fails when the reader named None for it.
bool IsRequestorError(const XErrorEvent& error) {
  const auto asked = [&](auto matches) { return std::any_of(requestors.begin(), requestors.end(), matches); };
  if (error.error_code == BadWindow && (error.request_code == X_ChangeProperty || error.request_code == X_SendEvent))
    return asked([&](const TRequestor& r) { return r.window != None && r.window == error.resourceid; });
  if (error.error_code == BadAtom && error.request_code == X_ChangeProperty && error.resourceid == None)
    return asked([](const TRequestor& r) { return r.window != None && r.property == None; });
  return false;
}

int HandleError(Display* display, XErrorEvent* error) {
  if (IsRequestorError(*error)) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void IgnoreSelectionRequestorErrors() {
  static const bool installed = [] {
    Fl::add_system_handler(NoteRequestor, nullptr);
    previousHandler = XSetErrorHandler(HandleError);
    return true;
  }();
  (void)installed;
}
