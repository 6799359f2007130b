#pragma once
// Numbers as the program writes them into tables and copied text.

#include <span>
#include <string>

// Shortest decimal that reads back to the same double: "0.0213", "-1.25".
std::string ShortestDecimal(double value);
// Each value's shortest decimal, one space between two: "0.5 -1.25 3".
std::string ShortestDecimals(std::span<const double> values);
