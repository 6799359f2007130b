#pragma once
// The standard output and error as streams, made on first use. The window
// never writes to them, and the library's own standard streams would be set up
// at every start, locale and all: a few hundred KiB of the library's pages.

#include <iosfwd>

// Each writes straight through to the C library's stdout or stderr, as the
// standard streams do while they stay in step with C's.
std::ostream& StandardOutput();
std::ostream& StandardError();
