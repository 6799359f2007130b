#pragma once
// The program's About box: what it shows, its keys and its licence.

#include <string>
#include <string_view>

constexpr const char* kAboutCaption = "About E2PR4 Signal Simulator";

std::string AboutText(std::string_view version);

// Shows the box until Return, Escape or OK closes it.
void ShowAboutBox();
