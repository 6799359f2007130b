#pragma once
// Breaking a message into lines no wider than a box allows, so that a box
// showing it fits the screen: at a space where one keeps the line within the
// width, else after a '/' (a long path), else between any two characters.

#include <functional>
#include <string>
#include <vector>

// The width of a piece of UTF-8 text, in the unit the caller wraps in.
using TTextWidth = std::function<int(const std::string& text)>;

// The text's lines ('\n' ends one), each broken into lines no wider than
// maxWidth. A break at a space drops that space; a break never splits a UTF-8
// sequence. A single character wider than maxWidth stands on a line of its own.
std::vector<std::string> WrapLines(const std::string& text, int maxWidth, const TTextWidth& width);
