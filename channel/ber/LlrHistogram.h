#pragma once
// A soft-output detector's LLRs over a point's data bits, LLR_k =
// log(P(c_k = 1) / P(c_k = 0)), kept in fixed bins so that blocks add up in
// frame order to the same sums for any thread count. Two views:
//   - the LLR's distribution for sent 0 and for sent 1: bins of kLlrBinWidth
//     over -kLlrReach ... kLlrReach, the outermost taking every value beyond;
//   - its calibration: in bins of |LLR| of the same width (the last takes every
//     larger one), the bits, those whose sign is wrong (as CountSoftValues
//     counts them: an LLR of 0 has neither sign) and the sign errors an exact
//     LLR expects, the sum of 1 / (1 + e^|LLR|).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr double kLlrBinWidth = 0.125;
inline constexpr int kLlrBinsPerSide = 2048;
inline constexpr double kLlrReach = kLlrBinWidth * kLlrBinsPerSide;

struct TLlrMagnitudeBin {
  std::uint64_t bits = 0;
  std::uint64_t signErrors = 0;
  double magnitudeSum = 0;   // the sum of |LLR|
  double idealErrorSum = 0;  // the sum of 1 / (1 + e^|LLR|)

  TLlrMagnitudeBin& operator+=(const TLlrMagnitudeBin& other);
  friend bool operator==(const TLlrMagnitudeBin&, const TLlrMagnitudeBin&) = default;
};

class TLlrHistogram {
 public:
  TLlrHistogram();

  // A frame's LLRs, one a sent bit. Throws std::invalid_argument when the sizes differ.
  void Add(std::span<const std::uint8_t> sent, std::span<const double> llr);
  TLlrHistogram& operator+=(const TLlrHistogram& other);
  friend bool operator==(const TLlrHistogram&, const TLlrHistogram&) = default;

  // The bin of an LLR, 0 ... 2 kLlrBinsPerSide - 1: bin b holds [b w - R, (b + 1) w - R).
  static int SignedBin(double llr);
  static double SignedBinLow(int bin) { return bin * kLlrBinWidth - kLlrReach; }
  // The bin of |LLR|, 0 ... kLlrBinsPerSide - 1: bin b holds [b w, (b + 1) w).
  static int MagnitudeBin(double magnitude);

  // The counts in the signed bins of the bits sent as `bit` (0 or 1).
  std::span<const std::uint64_t> Sent(int bit) const { return sent_[bit != 0]; }
  std::span<const TLlrMagnitudeBin> Magnitudes() const { return magnitudes_; }

 private:
  std::array<std::vector<std::uint64_t>, 2> sent_;
  std::vector<TLlrMagnitudeBin> magnitudes_;
};
