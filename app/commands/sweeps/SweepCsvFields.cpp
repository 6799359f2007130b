/*
 * Splits a table's row line into fields and turns a wrong field or a wrong number of them into a
 * std::runtime_error that starts with the line's number.
 */
#include "app/commands/sweeps/SweepCsvFields.h"

#include <stdexcept>

#include "app/commands/sweeps/BerRequest.h"
#include "app/text/CsvFields.h"
#include "messages/MessageText.h"

void FailOnRowField(std::size_t lineNumber, std::string_view field, std::string_view what) {
  throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + QuotedForMessage(field) + " is not " +
                           std::string(what));
}

std::vector<std::string_view> ReadRowFields(std::string_view line, std::size_t lineNumber, std::size_t columns) {
  std::vector<std::string_view> fields = SplitCsvFields(line);
  if (fields.size() != columns)
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) +
                             " columns, not " + std::to_string(columns));
  return fields;
}

// Borrows the parser of the SNR option, so a field obeys the same number rules. A colon would make
// it a range and is refused; "12.5" gives 12500.
long ReadRowMilli(std::string_view field, std::size_t lineNumber, std::string_view what) {
  BerRequest scratch;
  if (!SetSnrRange(scratch, field).empty() || field.find(':') != std::string_view::npos)
    FailOnRowField(lineNumber, field, what);
  return scratch.snr.fromMilliDb;
}
