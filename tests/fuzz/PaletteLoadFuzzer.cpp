// libFuzzer entry: any file contents must load by the palette rule.

#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/PaletteLoadProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = CheckPaletteLoad(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "palette rule broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
