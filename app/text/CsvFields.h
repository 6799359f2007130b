#pragma once
// The fields of one line of the program's CSV tables: split at every comma
// (the tables hold numbers and names, never quoted fields).

#include <string_view>
#include <vector>

std::vector<std::string_view> SplitCsvFields(std::string_view line);
