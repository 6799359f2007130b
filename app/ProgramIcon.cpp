#include "app/ProgramIcon.h"

namespace {
#include "app/ProgramIconImages.inc"
}  // namespace

std::vector<std::span<const unsigned char>> ProgramIconImages() {
  return {programIcon16, programIcon24, programIcon32, programIcon48, programIcon64, programIcon128};
}
