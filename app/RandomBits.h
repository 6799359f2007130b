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

// The one generator that runs draw from. One value is drawn and discarded while
// the program's static data are initialised, before the window is shown.
int RandomDraw();
// The value that was drawn and discarded at start-up.
int StartupDraw();
