#pragma once
// The text form of a stored form layout:
//
//   object Form1: TForm1
//     Caption = 'E2PR4 Signal Simulator'
//     Font.Height = -12
//     BorderIcons = [biSystemMenu, biMinimize]
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// Values are integers, 'quoted strings' ('' for a quote), identifiers
// (True/False included) and [sets]. Every value remembers its line so that a
// bad property can be reported where it stands.

#include <vector>

#include "platform/SysUtils.h"

struct TStoredValue {
  enum Kind { Integer, String, Identifier, Set };
  Kind kind = Integer;
  long long integer = 0;
  AnsiString text;                // String and Identifier
  std::vector<AnsiString> items;  // Set
  int line = 0;
};

struct TStoredProperty {
  AnsiString name;
  TStoredValue value;
};

struct TStoredObject {
  AnsiString name;
  AnsiString className;
  int line = 0;
  std::vector<TStoredProperty> properties;
  std::vector<TStoredObject> children;
};

// Parses one top-level object. Raises EReadError naming the offending line.
TStoredObject ParseStoredLayout(const AnsiString& text);

// "Stored layout, line N: <what>", the message of every layout error.
[[noreturn]] void RaiseLayoutError(int line, const AnsiString& what);
