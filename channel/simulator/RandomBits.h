#pragma once
// The program's pseudo-random generator: s <- s * 22695477 + 1 (mod 2^32),
// each draw returning bits 16..30 of the new state. It starts at state 1 and is
// never seeded, so every start of the program shows the same series of runs.

#include <cstdint>

class TLinearCongruential {
 public:
  // An integer 0 ... 32767.
  int Next() {
    state_ = state_ * 22695477u + 1u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  std::uint32_t state_ = 1;
};

// The one generator that the program's runs draw from. One value is drawn and
// discarded while the program's static data are initialised, before the window is shown.
TLinearCongruential& ProgramGenerator();
// The value that was drawn and discarded at start-up.
int StartupDraw();
// A generator of one's own in the state the program's is in when its window
// first shows (past the start-up draw): replays of the program's runs start here.
TLinearCongruential GeneratorAfterStartUp();
