#pragma once
// The error events of the E2PR4 target at minimum distance, by exhaustive search.
// An error sequence e[k] = b[k] - b'[k] in {-1, 0, 1} between two precoded paths
// gives the sample differences (e * h)[k], h = 1 + 2D - 2D^3 - D^4; an event starts
// with e[0] != 0 and ends when four zeros close it. A sequence with w nonzero
// entries is possible for a fraction 2^-w of the sent data (each nonzero e[k]
// fixes b[k]), and it makes as many user-bit errors as there are k with exactly
// one of e[k], e[k-4] nonzero.

struct TMinimumDistance {
  int distanceSquared;   // d_min^2 in the program's units (samples -3 ... +3)
  double multiplicity;   // sum over minimum-distance events of 2^-w: events per bit position
  double userBitErrors;  // sum of 2^-w times user-bit errors: K of the bound
  int eventsFound;       // distinct minimum-distance error sequences up to maxLength
};

// Events longer than maxLength (bits from first to last nonzero entry) are left out;
// their share falls geometrically with the length.
TMinimumDistance FindMinimumDistanceEvents(int maxLength = 40);
