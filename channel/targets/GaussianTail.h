#pragma once
// Q(x) = P(X > x) for a standard normal X: the chance that the noise carries a
// detector across half a distance, as every error-rate prediction of the
// channel uses it.

#include <cmath>

inline double GaussianTail(double x) { return 0.5 * std::erfc(x / std::sqrt(2.0)); }
