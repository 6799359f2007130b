#pragma once
// Typed access to the values of a stored layout, for components reading their
// own properties. A value of the wrong kind is a layout error naming its line.

#include <vector>

#include "platform/Classes.h"
#include "platform/StoredLayout.h"

class TPropertyReader {
 public:
  virtual ~TPropertyReader() = default;

  int Integer(const TStoredValue& value) const;
  AnsiString String(const TStoredValue& value) const;
  AnsiString Identifier(const TStoredValue& value) const;
  bool Boolean(const TStoredValue& value) const;
  std::vector<AnsiString> Set(const TStoredValue& value) const;
  // An event names a method of the form the layout belongs to.
  virtual TNotifyEvent Event(const TStoredValue& value) const = 0;
  [[noreturn]] void Fail(const TStoredValue& value, const AnsiString& what) const;
};
