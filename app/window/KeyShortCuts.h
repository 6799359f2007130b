#pragma once
// The keys of the key table (app/text/WindowKeyTable.h) as the forms' key
// handlers see them: "Ctrl+S" is ShortCut('S', scCtrl).

#include <optional>
#include <string_view>

#include "app/text/WindowKeyTable.h"
#include "platform/ShortCuts.h"

// The combination a key's name stands for; none for a name the key handler
// never sees: Up and Down (the SNR field's own), a click, or a name not known here.
std::optional<TShortCut> ShortCutNamed(std::string_view name);

// A name the table may use for what the handler never sees.
bool NamesNoShortCut(std::string_view name);

// The row of `window` whose keys include `key`; none when no row has it.
const TWindowKey* FindWindowKey(TKeyWindow window, TShortCut key);
