#include "channel/simulator/PulseTable.h"

#include <cmath>

namespace {

// The double-precision constants the table was defined with.
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// sin(x)/x of the stored argument, 1 where the argument is exactly zero.
long double SinOverX(float x) {
  if (x == 0.0f) return 1.0L;
  return std::sin(static_cast<long double>(static_cast<double>(x))) / x;
}

}  // namespace

void BuildPulseTable(float table[kPulseTableSize]) {
  for (int i = 0; i < kPulseTableSize; ++i) {
    const float t = static_cast<float>((kPulseMainTap - i) * 0.1L);
    const float a = static_cast<float>(static_cast<long double>(kPi) * t);
    const float b = static_cast<float>(a + static_cast<long double>(kPi));
    const float c = static_cast<float>(b + static_cast<long double>(kTwoPi));
    const float d = static_cast<float>(c + static_cast<long double>(kPi));
    // sinc is even, so these four terms give g at tau = -t, increasing with i.
    table[i] = static_cast<float>(SinOverX(a));
    table[i] = static_cast<float>(table[i] + 2.0L * SinOverX(b));
    table[i] = static_cast<float>(table[i] - 2.0L * SinOverX(c));
    table[i] = static_cast<float>(table[i] - SinOverX(d));
  }
}
