/*
 * Cuts a line at its commas into views of the caller's text, which must outlive them; "a,,b" gives
 * three fields, an empty line one empty field.
 */
#include "app/text/CsvFields.h"

std::vector<std::string_view> SplitCsvFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t comma = line.find(','); comma != std::string_view::npos; comma = line.find(',', start)) {
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}
