#include "platform/SelectionRequestorErrors.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xproto.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

XErrorHandler previousHandler = nullptr;

// The windows that asked for a selection lately. An error is ignored only for
// one of them: an error about any other window is a fault of the program's own.
std::array<Window, 16> requestors{};
std::size_t nextRequestor = 0;

// Sees each event before the toolkit, which then answers the request as always.
int NoteRequestor(void* event, void*) {
  const XEvent& xevent = *static_cast<const XEvent*>(event);
  if (xevent.type == SelectionRequest) {
    requestors[nextRequestor] = xevent.xselectionrequest.requestor;
    nextRequestor = (nextRequestor + 1) % requestors.size();
  }
  return 0;
}

// The answer to a selection request is a property written on the requestor's
// window and an event sent to it; either fails when that window has gone.
bool IsVanishedRequestorError(const XErrorEvent& error) {
  if (error.error_code != BadWindow) return false;
  if (error.request_code != X_ChangeProperty && error.request_code != X_SendEvent) return false;
  return std::find(requestors.begin(), requestors.end(), error.resourceid) != requestors.end();
}

int HandleError(Display* display, XErrorEvent* error) {
  if (IsVanishedRequestorError(*error)) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void IgnoreVanishedSelectionRequestors() {
  static const bool installed = [] {
    Fl::add_system_handler(NoteRequestor, nullptr);
    previousHandler = XSetErrorHandler(HandleError);
    return true;
  }();
  (void)installed;
}
