#pragma once
// Numbers as the program writes them into tables and copied text.

#include <string>

// Shortest decimal that reads back to the same double: "0.0213", "-1.25".
std::string ShortestDecimal(double value);
