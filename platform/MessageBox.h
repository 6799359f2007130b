#pragma once
// Platform-internal: the modal message box the application shows, an icon
// beside the wrapped text and one OK button. Return, Escape or the window's
// close box closes it.

#include "platform/SysUtils.h"

enum class TBoxIcon { Error, Information };

void ShowMessageBox(const AnsiString& caption, const AnsiString& text, TBoxIcon icon);
