#pragma once
// Strings, the exception family and number formatting of the class library.

#include <exception>
#include <string>

// Text of the class library: bytes in the Windows ANSI code page (Latin-1 range).
using AnsiString = std::string;

// Root of the class library's exception family. Derived from std::exception so
// that one catch site can show any failure the same way.
class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  AnsiString Message;
};

class EComponentError : public Exception {
  using Exception::Exception;
};
class EReadError : public Exception {
  using Exception::Exception;
};
class EInvalidOperation : public Exception {
  using Exception::Exception;
};
class EInvalidGraphicOperation : public Exception {
  using Exception::Exception;
};

// The process's current directory; empty when it has none any more (the
// folder was removed while the process was in it).
AnsiString GetCurrentDir();

// The user's decimal separator, read once from the locale settings (LC_ALL,
// LC_NUMERIC, LANG) without changing the process's own C locale.
char DecimalSeparator();

struct TFormatSettings {
  char DecimalSeparator;
};

// Formats a value by a format string of the class library: '0' and '#' digit
// placeholders, one '.' for the decimal separator, optional ';'-separated
// sections for positive;negative;zero, and any other character as a literal.
// Negative values in a single-section format get a leading minus sign;
// infinities and NaN give "INF", "-INF" and "NAN".
AnsiString FormatFloat(const AnsiString& format, double value, const TFormatSettings& settings);
// The same with the user's settings.
AnsiString FormatFloat(const AnsiString& format, double value);
