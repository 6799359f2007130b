#include "app/RandomBits.h"

namespace {

TLinearCongruential& Generator() {
  static TLinearCongruential generator;
  return generator;
}

// Runs during static initialisation, as the language run time's own
// generator set-up did.
const int startupDraw = Generator().Next();

}  // namespace

int RandomDraw() { return Generator().Next(); }

int StartupDraw() { return startupDraw; }
