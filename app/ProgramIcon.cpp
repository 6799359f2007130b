/*
 * Hands out the built-in RGBA pictures as square icons; an array whose length is not Size * Size *
 * 4 does not compile.
 */
#include "app/ProgramIcon.h"

namespace {
#include "app/ProgramIconImages.inc"

template <int Size>
TIconImage Square(const unsigned char (&rgba)[Size * Size * 4]) {
  return {Size, Size, rgba};
}
}  // namespace

std::vector<TIconImage> ProgramIconImages() {
  return {Square<16>(programIcon16), Square<32>(programIcon32), Square<48>(programIcon48), Square<64>(programIcon64)};
}
