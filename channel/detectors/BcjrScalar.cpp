// The plain twin of the BCJR passes: one state at a time, in the order the
// vector passes keep (BcjrTrellis.h), so that they give the same bits.
#include <cmath>

#include "channel/detectors/BcjrTrellis.h"

namespace bcjr {

// At difference 0 this is log 2, about 0.693, and it falls towards 0 as the metrics part; log1p
// keeps tiny results that log(1 + x) would round to 0.
double JacobianCorrection(double difference) { return std::log1p(std::exp(-difference)); }

namespace {

double Max(double a, double b) { return a > b ? a : b; }

double MaxStar(double a, double b) {
  const double larger = Max(a, b);
  // With both metrics impossible, a - b would be NaN, so this returns first; with just one
  // impossible, the correction is 0.
  if (larger == kImpossible) return larger;
  return larger + JacobianCorrection(std::fabs(a - b));
}

// Overwrites values: count 8 and down 2 fold at widths 4 then 2, leaving v0, v4, v2 and v6
// combined in values[0]; count 2 and down 2 fold nothing. The order counts, as MaxStar rounds.
template <double (*Combine)(double, double)>
void FoldHalves(double* values, int count, int down) {
  for (int width = count / 2; width >= down; width /= 2)
    for (int i = 0; i < width; ++i) values[i] = Combine(values[i], values[i + width]);
}

// Lowers the metrics by their largest (+0 where that is -0).
void LowerByLargest(double* metrics, int states) {
  // A copy, because folding overwrites. At least one metric must be finite: -infinity less itself
  // is NaN.
  double fold[kMaxStates];
  for (int s = 0; s < states; ++s) fold[s] = metrics[s];
  FoldHalves<Max>(fold, states, 1);
  const double largest = fold[0] + 0.0;
  for (int s = 0; s < states; ++s) metrics[s] -= largest;
}

// scale is negative, so distance lowers the metric: z = 1.5, level 1 and scale -2 give -0.5 plus
// the prior.
double Gamma(double z, double level, double scale, double prior) {
  const double d = z - level;
  return d * d * scale + prior;
}

// Half the a-priori value of data bit k, the prior of its bit 1; 0 past the data or without one.
double HalfApriori(const TFrame& frame, std::size_t k) {
  return k < frame.dataBits && !frame.apriori.empty() ? frame.apriori[k] * 0.5 : 0.0;
}

template <double (*Combine)(double, double)>
void Forward(const TTrellis& trellis, const TFrame& frame, double* alpha) {
  const int states = trellis.States(), half = states / 2;
  for (int s = 0; s < states; ++s) alpha[s] = s == 0 ? 0.0 : kImpossible;
  for (std::size_t k = 0; k < frame.input.size(); ++k) {
    const double z = frame.input[k], prior1 = HalfApriori(frame, k), prior0 = -prior1;
    const double* now = alpha + k * states;
    double* next = alpha + (k + 1) * states;
    for (int n = 0; n < states; ++n) {
      const double prior = n & 1 ? prior1 : prior0;
      // State n is reached from n >> 1 and from that plus half: of 8 states, n = 5 comes from 2
      // and 6.
      const double a0 = now[n >> 1] + Gamma(z, trellis.into[0][n], frame.scale, prior);
      const double a1 = now[(n >> 1) + half] + Gamma(z, trellis.into[1][n], frame.scale, prior);
      next[n] = Combine(a0, a1);
      if (k >= frame.dataBits && (n & 1)) next[n] = kImpossible;
    }
    LowerByLargest(next, states);
  }
}

template <double (*Combine)(double, double)>
double Llr(const double* alpha, const double* beta, int states) {
  double sums[kMaxStates];
  for (int n = 0; n < states; ++n) sums[n] = alpha[n] + beta[n];
  FoldHalves<Combine>(sums, states, 2);
  return sums[1] - sums[0];
}

template <double (*Combine)(double, double)>
void Backward(const TTrellis& trellis, const TFrame& frame, const double* alpha, std::span<double> llr) {
  const int states = trellis.States(), half = states / 2;
  double beta[kMaxStates], earlier[kMaxStates];
  for (int s = 0; s < states; ++s) beta[s] = !frame.terminated || s == 0 ? 0.0 : kImpossible;
  for (std::size_t k = frame.input.size(); k-- > 0;) {
    // Taken before beta steps back: beta still belongs to row k + 1, as does the alpha row read
    // here.
    if (k < frame.dataBits) llr[k] = Llr<Combine>(alpha + (k + 1) * states, beta, states);
    const double z = frame.input[k], prior1 = HalfApriori(frame, k), prior0 = -prior1;
    for (int s = 0; s < states; ++s) {
      // The oldest bit of s drops out, so with 8 states both 1 and 5 lead to 2 and 3. Because
      // states share successors, the new metrics go to earlier and not straight into beta.
      const int n0 = 2 * (s % half);
      const double b0 = beta[n0] + Gamma(z, trellis.outOf[0][s], frame.scale, prior0);
      double b1 = beta[n0 + 1] + Gamma(z, trellis.outOf[1][s], frame.scale, prior1);
      if (k >= frame.dataBits) b1 = kImpossible;
      earlier[s] = Combine(b0, b1);
    }
    LowerByLargest(earlier, states);
    for (int s = 0; s < states; ++s) beta[s] = earlier[s];
  }
}

template <double (*Combine)(double, double)>
void Pass(const TTrellis& trellis, const TFrame& frame, double* alpha, std::span<double> llr) {
  // Backward reads forward rows 1 to dataBits, so alpha must be filled first.
  Forward<Combine>(trellis, frame, alpha);
  Backward<Combine>(trellis, frame, alpha, llr);
}

}  // namespace

void MaxLogScalar(const TTrellis& trellis, const TFrame& frame, double* alpha, std::span<double> llr) {
  Pass<Max>(trellis, frame, alpha, llr);
}

// Unlike the largest term alone, this sum counts both: two metrics of 0 give about 0.693, not 0.
void LogMapScalar(const TTrellis& trellis, const TFrame& frame, double* alpha, std::span<double> llr) {
  Pass<MaxStar>(trellis, frame, alpha, llr);
}

}  // namespace bcjr
