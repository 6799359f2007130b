#pragma once
// The E2PR4 dipulse g(tau) = sinc(tau) + 2 sinc(tau - 1) - 2 sinc(tau - 3) - sinc(tau - 4),
// tabulated at 10 points per bit period over 120 bit periods so that a run
// evaluates no sine at all. Entry i holds g((i - 600) / 10).

constexpr int kPulseTableSize = 1200;
constexpr int kPulseMainTap = 600;
constexpr int kSamplesPerBit = 10;

// Fills table[0 .. 1199]. Every stored quantity is rounded to single
// precision; the arithmetic between two stores is extended precision.
void BuildPulseTable(float table[kPulseTableSize]);
