#pragma once
// Platform-internal: the modal message box the application and the dialogs
// show: an icon beside the text and a row of buttons, at the dialogs' display
// scale. The text is wrapped (a long path between its folders) and the box
// kept within the screen's work area. Return presses the default button;
// Escape or the window's close box answers No, or OK when that is the only one.

#include "platform/SysUtils.h"

enum class TBoxIcon { Error, Information, Question };
enum class TBoxButtons { Ok, YesNo };
enum class TBoxAnswer { Ok, Yes, No };

// Shows the box until the user answers. defaultAnswer is the button Return
// presses; it must be one of the box's buttons.
TBoxAnswer ShowMessageBox(const AnsiString& caption, const AnsiString& text, TBoxIcon icon,
                          TBoxButtons buttons = TBoxButtons::Ok, TBoxAnswer defaultAnswer = TBoxAnswer::Ok);
