#pragma once
// The BCJR passes on vectors, written once for any register width: states
// k V::kLanes ... (k + 1) V::kLanes - 1 in register k (a trellis narrower than
// a register in its low lanes). V is a file's register type with its
// operations; the including file defines BCJR_VECTOR_TARGET, the instruction
// set its functions are compiled for, and includes this in an anonymous
// namespace, so each file keeps its own copy. The arithmetic and its order are
// the scalar twin's (BcjrTrellis.h), lane by lane; the Jacobian logarithm's
// correction is the twin's own function, called lane by lane.

// The small steps, inlined into the passes.
#define BCJR_VECTOR_INLINE BCJR_VECTOR_TARGET __attribute__((always_inline)) inline

// A sum of two metrics a register at a time, in `lanes` lanes at least.
struct TVectorMax {
  template <class V>
  BCJR_VECTOR_INLINE static typename V::TRegister Apply(typename V::TRegister a, typename V::TRegister b, int) {
    return V::Max(a, b);
  }
};

struct TVectorMaxStar {
  template <class V>
  BCJR_VECTOR_INLINE static typename V::TRegister Apply(typename V::TRegister a, typename V::TRegister b, int lanes) {
    alignas(64) double larger[V::kLanes], difference[V::kLanes];
    V::Store(larger, V::Max(a, b));
    V::Store(difference, V::Abs(V::Sub(a, b)));
    for (int i = 0; i < lanes; ++i)
      if (larger[i] != bcjr::kImpossible) larger[i] = larger[i] + bcjr::JacobianCorrection(difference[i]);
    return V::Load(larger);
  }
};

template <class V, int kStates>
struct TShape {
  static constexpr int kRegisters = kStates >= V::kLanes ? kStates / V::kLanes : 1;
  static constexpr int kWidth = kStates >= V::kLanes ? V::kLanes : kStates;  // the lanes in use
};

// Folds halves (BcjrTrellis.h) of registers[] down to width `down`; returns the first register.
template <class V, class Combine, int kStates>
BCJR_VECTOR_INLINE typename V::TRegister FoldHalves(typename V::TRegister* registers, int down) {
  using Shape = TShape<V, kStates>;
  for (int width = Shape::kRegisters / 2; width >= 1; width /= 2)
    for (int i = 0; i < width; ++i)
      registers[i] = Combine::template Apply<V>(registers[i], registers[i + width], Shape::kWidth);
  typename V::TRegister folded = registers[0];
  for (int width = Shape::kWidth / 2; width >= down; width /= 2)
    folded = Combine::template Apply<V>(folded, V::Down(folded, width), width);
  return folded;
}

template <class V, int kStates>
BCJR_VECTOR_INLINE void LowerByLargest(typename V::TRegister* metrics) {
  using Shape = TShape<V, kStates>;
  typename V::TRegister fold[Shape::kRegisters];
  for (int q = 0; q < Shape::kRegisters; ++q) fold[q] = metrics[q];
  const typename V::TRegister largest = V::Set1(V::Lane(FoldHalves<V, TVectorMax, kStates>(fold, 1), 0) + 0.0);
  for (int q = 0; q < Shape::kRegisters; ++q) metrics[q] = V::Sub(metrics[q], largest);
}

template <class V>
BCJR_VECTOR_INLINE typename V::TRegister Gamma(typename V::TRegister z, typename V::TRegister level,
                                               typename V::TRegister scale, typename V::TRegister prior) {
  const typename V::TRegister d = V::Sub(z, level);
  return V::Add(V::Mul(V::Mul(d, d), scale), prior);
}

inline double HalfApriori(const bcjr::TFrame& frame, std::size_t k) {
  return k < frame.dataBits && !frame.apriori.empty() ? frame.apriori[k] * 0.5 : 0.0;
}

template <class V, class Combine, int kStates>
BCJR_VECTOR_TARGET void VectorForward(const bcjr::TTrellis& trellis, const bcjr::TFrame& frame, double* alpha) {
  using Shape = TShape<V, kStates>;
  using TRegister = typename V::TRegister;
  const typename V::template TGather<kStates> gather;
  TRegister into[2][Shape::kRegisters], now[Shape::kRegisters], next[Shape::kRegisters];
  for (int q = 0; q < Shape::kRegisters; ++q) {
    into[0][q] = V::Load(trellis.into[0] + q * V::kLanes);
    into[1][q] = V::Load(trellis.into[1] + q * V::kLanes);
    now[q] = V::Set1(bcjr::kImpossible);
  }
  now[0] = V::StartState(now[0]);
  for (int q = 0; q < Shape::kRegisters; ++q) V::StorePart(alpha + q * V::kLanes, now[q], Shape::kWidth);
  const TRegister scale = V::Set1(frame.scale);
  for (std::size_t k = 0; k < frame.input.size(); ++k) {
    const TRegister z = V::Set1(frame.input[k]);
    const double prior1 = HalfApriori(frame, k);
    const TRegister prior = V::Alternate(-prior1, prior1);
    for (int q = 0; q < Shape::kRegisters; ++q) {
      const TRegister a0 = V::Add(gather.Predecessors(now, q, 0), Gamma<V>(z, into[0][q], scale, prior));
      const TRegister a1 = V::Add(gather.Predecessors(now, q, 1), Gamma<V>(z, into[1][q], scale, prior));
      next[q] = Combine::template Apply<V>(a0, a1, Shape::kWidth);
      if (k >= frame.dataBits) next[q] = V::ImpossibleOdd(next[q]);
    }
    LowerByLargest<V, kStates>(next);
    double* row = alpha + (k + 1) * kStates;
    for (int q = 0; q < Shape::kRegisters; ++q) {
      V::StorePart(row + q * V::kLanes, next[q], Shape::kWidth);
      now[q] = next[q];
    }
  }
}

template <class V, class Combine, int kStates>
BCJR_VECTOR_INLINE double VectorLlr(const double* alpha, const typename V::TRegister* beta) {
  using Shape = TShape<V, kStates>;
  typename V::TRegister sums[Shape::kRegisters];
  for (int q = 0; q < Shape::kRegisters; ++q)
    sums[q] = V::Add(V::LoadPart(alpha + q * V::kLanes, Shape::kWidth), beta[q]);
  const typename V::TRegister folded = FoldHalves<V, Combine, kStates>(sums, 2);
  return V::Lane(folded, 1) - V::Lane(folded, 0);
}

template <class V, class Combine, int kStates>
BCJR_VECTOR_TARGET void VectorBackward(const bcjr::TTrellis& trellis, const bcjr::TFrame& frame, const double* alpha,
                                       std::span<double> llr) {
  using Shape = TShape<V, kStates>;
  using TRegister = typename V::TRegister;
  const typename V::template TGather<kStates> gather;
  TRegister outOf[2][Shape::kRegisters], beta[Shape::kRegisters], earlier[Shape::kRegisters];
  for (int q = 0; q < Shape::kRegisters; ++q) {
    outOf[0][q] = V::Load(trellis.outOf[0] + q * V::kLanes);
    outOf[1][q] = V::Load(trellis.outOf[1] + q * V::kLanes);
    beta[q] = V::Set1(frame.terminated ? bcjr::kImpossible : 0.0);
  }
  beta[0] = V::StartState(beta[0]);
  const TRegister scale = V::Set1(frame.scale), impossible = V::Set1(bcjr::kImpossible);
  for (std::size_t k = frame.input.size(); k-- > 0;) {
    if (k < frame.dataBits) llr[k] = VectorLlr<V, Combine, kStates>(alpha + (k + 1) * kStates, beta);
    const TRegister z = V::Set1(frame.input[k]);
    const double prior1 = HalfApriori(frame, k);
    const TRegister prior0 = V::Set1(-prior1), priorOne = V::Set1(prior1);
    for (int q = 0; q < Shape::kRegisters; ++q) {
      const TRegister b0 = V::Add(gather.Successors(beta, q, 0), Gamma<V>(z, outOf[0][q], scale, prior0));
      TRegister b1 = V::Add(gather.Successors(beta, q, 1), Gamma<V>(z, outOf[1][q], scale, priorOne));
      if (k >= frame.dataBits) b1 = impossible;
      earlier[q] = Combine::template Apply<V>(b0, b1, Shape::kWidth);
    }
    LowerByLargest<V, kStates>(earlier);
    for (int q = 0; q < Shape::kRegisters; ++q) beta[q] = earlier[q];
  }
}

template <class V, class Combine, int kStates>
BCJR_VECTOR_TARGET void VectorPassOf(const bcjr::TTrellis& trellis, const bcjr::TFrame& frame, double* alpha,
                                     std::span<double> llr) {
  VectorForward<V, Combine, kStates>(trellis, frame, alpha);
  VectorBackward<V, Combine, kStates>(trellis, frame, alpha, llr);
}

template <class V, class Combine>
BCJR_VECTOR_TARGET void VectorPass(const bcjr::TTrellis& trellis, const bcjr::TFrame& frame, double* alpha,
                                   std::span<double> llr) {
  switch (trellis.memory) {
    case 1: return VectorPassOf<V, Combine, 2>(trellis, frame, alpha, llr);
    case 2: return VectorPassOf<V, Combine, 4>(trellis, frame, alpha, llr);
    case 3: return VectorPassOf<V, Combine, 8>(trellis, frame, alpha, llr);
    case 4: return VectorPassOf<V, Combine, 16>(trellis, frame, alpha, llr);
    case 5: return VectorPassOf<V, Combine, 32>(trellis, frame, alpha, llr);
    default: return VectorPassOf<V, Combine, 64>(trellis, frame, alpha, llr);
  }
}

// The lane each lane of a gather reads within one register, for a trellis
// no wider than it: predecessor j of state n, successor with bit c of state s.
constexpr int PredecessorLane(int states, int n, int j) { return n < states ? (n >> 1) + j * states / 2 : 0; }
constexpr int SuccessorLane(int states, int s, int c) { return s < states ? c + 2 * (s % (states / 2)) : 0; }
