#include "channel/simulator/RandomBits.h"

namespace {

int TakeStartupDraw(TLinearCongruential& generator) { return generator.Next(); }

// Runs during static initialisation, as the language run time's own
// generator set-up did.
const int startupDraw = TakeStartupDraw(ProgramGenerator());

}  // namespace

TLinearCongruential& ProgramGenerator() {
  static TLinearCongruential generator;
  return generator;
}

int StartupDraw() { return startupDraw; }

TLinearCongruential GeneratorAfterStartUp() {
  TLinearCongruential generator;
  TakeStartupDraw(generator);
  return generator;
}
