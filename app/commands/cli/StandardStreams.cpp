/*
 * Wraps C's stdout and stderr in function-local statics, each buffer declared before the stream
 * that uses it and so destroyed after it.
 */
#include "app/commands/cli/StandardStreams.h"

#include <cstdio>
#include <ext/stdio_sync_filebuf.h>
#include <ostream>

std::ostream& StandardOutput() {
  static __gnu_cxx::stdio_sync_filebuf<char> buffer(stdout);
  static std::ostream stream(&buffer);
  return stream;
}

std::ostream& StandardError() {
  static __gnu_cxx::stdio_sync_filebuf<char> buffer(stderr);
  static std::ostream stream(&buffer);
  return stream;
}
