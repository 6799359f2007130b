/*
 * Checks the kind of a stored value before handing out its contents, and sends each mismatch
 * through Fail, which raises a layout error with the value's line.
 */
#include "platform/PropertyReader.h"

#include <cstdint>

void TPropertyReader::Fail(const TStoredValue& value, const AnsiString& what) const {
  RaiseLayoutError(value.line, what);
}

int TPropertyReader::Integer(const TStoredValue& value) const {
  if (value.kind != TStoredValue::Integer) Fail(value, "expected a number");
  // The range is tested on the stored integer before the cast, which could otherwise change the
  // number silently.
  if (value.integer < INT32_MIN || value.integer > INT32_MAX) Fail(value, "number out of range");
  return static_cast<int>(value.integer);
}

AnsiString TPropertyReader::String(const TStoredValue& value) const {
  if (value.kind != TStoredValue::String) Fail(value, "expected a quoted string");
  return value.text;
}

AnsiString TPropertyReader::Identifier(const TStoredValue& value) const {
  if (value.kind != TStoredValue::Identifier) Fail(value, "expected an identifier");
  return value.text;
}

bool TPropertyReader::Boolean(const TStoredValue& value) const {
  // Identifier checks the kind first, so a quoted 'True' is refused.
  AnsiString text = Identifier(value);
  if (text == "True") return true;
  if (text == "False") return false;
  // Fail does not return, so no result is needed after it.
  Fail(value, "expected True or False");
}

std::vector<AnsiString> TPropertyReader::Set(const TStoredValue& value) const {
  if (value.kind != TStoredValue::Set) Fail(value, "expected a set");
  return value.items;
}
