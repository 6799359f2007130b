#pragma once
// Text the program repeats from outside (an argument, a path, a token of an
// input file) made safe for a one-line message on a terminal.

#include <string>
#include <string_view>

// Control bytes shown as escapes: \n, \r, \t, \x1b and the like, and bytes
// that are not UTF-8 as \xHH, so that an error stays one line and sends no
// terminal codes. Printable UTF-8 (a folder "w3ü") stays as it is.
std::string EscapedForMessage(std::string_view text);

// 'text', escaped.
std::string QuotedForMessage(std::string_view text);

// True when the bytes are well-formed UTF-8 (shortest forms, no surrogates),
// the text EscapedForMessage leaves unescaped but for its controls.
bool IsValidUtf8(std::string_view text);
