#pragma once
// Running an event handler from the message loop. An exception a handler
// throws must not unwind through the toolkit's callbacks: it is passed to the
// hook the application installs (which shows it), and the program goes on.

#include <functional>

#include "platform/Classes.h"

// Called inside the catch block with the handler's sender; it may rethrow
// (`throw;`) to look at the exception being handled.
using THandlerFailureHook = std::function<void(TObject* Sender)>;

// Installs the hook; an empty one clears it. Without a hook, the exception's
// message goes to standard error.
void SetHandlerFailureHook(THandlerFailureHook hook);

// Runs handler with sender (nothing when handler is empty), and hands any
// exception it throws to the hook.
void RunHandler(const TNotifyEvent& handler, TObject* sender);
