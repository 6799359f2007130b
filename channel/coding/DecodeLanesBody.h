// The body of the lane kernel (DecodeLanes.h), included by each of its builds
// inside an anonymous namespace, with LANE_TARGET set to its instruction set's
// attribute (empty for the scalar twin). Plain arrays and loops over the lanes
// only: nothing here is shared with another build.

constexpr int L = kDecodeLanes;

// The two least magnitudes and the product of signs, then each edge's message from the
// others: the least, or the second least for the edge that holds the least (where two
// edges tie, both are the same). kOffset: offset min-sum, else normalised.
template <bool kOffset>
LANE_TARGET inline void MinSumCheck(float alpha, float beta, int degree, const float* __restrict q,
                                    float* __restrict r) {
  float min1[L], min2[L], sign[L];
  for (int l = 0; l < L; ++l) min1[l] = min2[l] = 3.0e38f, sign[l] = 1.0f;
  for (int e = 0; e < degree; ++e)
    for (int l = 0; l < L; ++l) {
      const float value = q[e * L + l];
      const float magnitude = value < 0 ? -value : value;
      sign[l] = value < 0 ? -sign[l] : sign[l];
      const float larger = magnitude > min1[l] ? magnitude : min1[l];
      min2[l] = larger < min2[l] ? larger : min2[l];
      min1[l] = magnitude < min1[l] ? magnitude : min1[l];
    }
  for (int e = 0; e < degree; ++e)
    for (int l = 0; l < L; ++l) {
      const float value = q[e * L + l];
      const float magnitude = value < 0 ? -value : value;
      const float other = magnitude == min1[l] ? min2[l] : min1[l];
      const float shifted = other - beta;
      const float message = kOffset ? (shifted > 0 ? shifted : 0.0f) : alpha * other;
      r[e * L + l] = (value < 0 ? -sign[l] : sign[l]) < 0 ? -message : message;
    }
}

// The tanh rule, in double: each edge's product of the others' tanh(q/2) by products from either end.
LANE_TARGET inline void SumProductCheck(int degree, const float* q, float* r) {
  for (int l = 0; l < L; ++l) {
    double before = 1.0;
    for (int e = 0; e < degree; ++e) {
      double value = q[e * L + l];
      value = value > kSpaMessageClip ? kSpaMessageClip : (value < -kSpaMessageClip ? -kSpaMessageClip : value);
      r[e * L + l] = static_cast<float>(before);  // the product before e, finished below
      before *= std::tanh(value / 2);
    }
    double after = 1.0;
    for (int e = degree - 1; e >= 0; --e) {
      double value = q[e * L + l];
      value = value > kSpaMessageClip ? kSpaMessageClip : (value < -kSpaMessageClip ? -kSpaMessageClip : value);
      double product = static_cast<double>(r[e * L + l]) * after;
      product = product > kSpaProductClip ? kSpaProductClip : (product < -kSpaProductClip ? -kSpaProductClip : product);
      r[e * L + l] = static_cast<float>(2 * std::atanh(product));
      after *= std::tanh(value / 2);
    }
  }
}

LANE_TARGET inline void CheckUpdate(const TLanePlan& plan, int degree, const float* q, float* r) {
  switch (plan.settings.rule) {
    case TCheckRule::SumProduct: return SumProductCheck(degree, q, r);
    case TCheckRule::NormalisedMinSum: return MinSumCheck<false>(plan.settings.alpha, 0.0f, degree, q, r);
    case TCheckRule::OffsetMinSum: return MinSumCheck<true>(1.0f, plan.settings.beta, degree, q, r);
  }
}

// One check's incoming messages q_e = posterior(v_e) - r_e into the row buffer.
LANE_TARGET inline void Incoming(const int* variables, int degree, const float* __restrict posterior,
                                 const float* __restrict r, float* __restrict q) {
  for (int e = 0; e < degree; ++e)
    for (int l = 0; l < L; ++l) q[e * L + l] = posterior[variables[e] * L + l] - r[e * L + l];
}

// Adds each edge's a + b into its variable's value: the posterior after a layer, or a flooding sum.
LANE_TARGET inline void Outgoing(const int* variables, int degree, const float* __restrict a, const float* __restrict b,
                                 float* __restrict into, bool accumulate) {
  for (int e = 0; e < degree; ++e) {
    float* __restrict value = into + variables[e] * L;
    for (int l = 0; l < L; ++l) value[l] = (accumulate ? value[l] : a[e * L + l]) + b[e * L + l];
  }
}

LANE_TARGET inline void LayeredIteration(const TLanePlan& plan, float* posterior, float* messages, float* q) {
  for (int c = 0; c < plan.m; ++c) {
    const int first = plan.rowStart[c], degree = plan.rowStart[c + 1] - first;
    const int* variables = plan.edgeVariable + first;
    float* r = messages + static_cast<std::size_t>(first) * L;
    Incoming(variables, degree, posterior, r, q);
    CheckUpdate(plan, degree, q, r);
    Outgoing(variables, degree, q, r, posterior, false);
  }
}

LANE_TARGET inline void FloodingIteration(const TLanePlan& plan, const float* apriori, float* posterior,
                                          float* messages, float* next, float* q) {
  for (int i = 0; i < plan.n * L; ++i) next[i] = apriori[i];
  for (int c = 0; c < plan.m; ++c) {
    const int first = plan.rowStart[c], degree = plan.rowStart[c + 1] - first;
    const int* variables = plan.edgeVariable + first;
    float* r = messages + static_cast<std::size_t>(first) * L;
    Incoming(variables, degree, posterior, r, q);
    CheckUpdate(plan, degree, q, r);
    Outgoing(variables, degree, r, r, next, true);
  }
  for (int i = 0; i < plan.n * L; ++i) posterior[i] = next[i];
}

// Each lane's syndrome: 1 where a check fails on the hard decisions (negative LLR: bit 1).
LANE_TARGET inline void Syndromes(const TLanePlan& plan, const float* posterior, unsigned* failing) {
  for (int l = 0; l < L; ++l) failing[l] = 0;
  for (int c = 0; c < plan.m; ++c) {
    unsigned parity[L] = {};
    for (int e = plan.rowStart[c]; e < plan.rowStart[c + 1]; ++e)
      for (int l = 0; l < L; ++l) parity[l] ^= posterior[plan.edgeVariable[e] * L + l] < 0 ? 1u : 0u;
    for (int l = 0; l < L; ++l) failing[l] |= parity[l];
  }
}

LANE_TARGET inline void CopyLane(const TLanePlan& plan, const float* from, float* to, int lane) {
  for (int v = 0; v < plan.n; ++v) to[v * L + lane] = from[v * L + lane];
}

LANE_TARGET void DecodeLanesBody(const TLanePlan& plan, const TLaneFrames& frames) {
  float* messages = frames.scratch;
  float* posterior = messages + static_cast<std::size_t>(plan.rowStart[plan.m]) * L;
  float* next = posterior + static_cast<std::size_t>(plan.n) * L;
  float* q = next + static_cast<std::size_t>(plan.n) * L;
  for (int i = 0; i < plan.rowStart[plan.m] * L; ++i) messages[i] = 0;
  for (int i = 0; i < plan.n * L; ++i) posterior[i] = frames.apriori[i];

  bool done[L] = {};
  int left = L;
  unsigned failing[L];
  for (int iteration = 1; iteration <= plan.settings.iterations && left > 0; ++iteration) {
    if (plan.settings.schedule == TSchedule::Layered) LayeredIteration(plan, posterior, messages, q);
    else FloodingIteration(plan, frames.apriori, posterior, messages, next, q);
    if (!plan.settings.stopWhenValid && iteration < plan.settings.iterations) continue;
    Syndromes(plan, posterior, failing);
    for (int l = 0; l < L; ++l) {
      if (done[l] || (failing[l] != 0 && iteration < plan.settings.iterations)) continue;
      done[l] = true;
      --left;
      frames.iterations[l] = iteration;
      frames.failed[l] = failing[l] != 0 ? 1 : 0;
      CopyLane(plan, posterior, frames.posterior, l);
    }
  }
}
