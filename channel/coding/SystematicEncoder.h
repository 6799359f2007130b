#pragma once
// Systematic encoders: k information bits in, a codeword of n bits out, the
// information bits at the positions InformationPositions() names.
//   TStaircaseEncoder   the quasi-cyclic tables whose parity part is one
//                       column h_b (its circulants sum to the identity) and the
//                       dual-diagonal staircase: the parity blocks by
//                       back-substitution, information in the first k columns
//   TGaussianEncoder    any H, rank-deficient ones too: H reduced over GF(2),
//                       the parity bits at the pivot columns

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "channel/coding/Gf2Elimination.h"
#include "channel/coding/ParityCheck.h"

class TSystematicEncoder {
 public:
  virtual ~TSystematicEncoder() = default;
  virtual int Length() const = 0;
  virtual const std::vector<int>& InformationPositions() const = 0;
  // information: k bits 0 or 1; codeword: n bits.
  virtual void Encode(std::span<const unsigned char> information, std::span<unsigned char> codeword) const = 0;
};

class TStaircaseEncoder final : public TSystematicEncoder {
 public:
  // None unless the code's base matrix has the staircase structure.
  static std::optional<TStaircaseEncoder> For(const TLdpcCode& code);

  int Length() const override { return blockColumns_ * z_; }
  const std::vector<int>& InformationPositions() const override { return information_; }
  void Encode(std::span<const unsigned char> information, std::span<unsigned char> codeword) const override;

 private:
  TStaircaseEncoder(std::vector<std::vector<int>> base, int z);
  // out ^= P^shift applied to block: out[r] ^= block[(r + shift) mod z].
  void AddShifted(std::span<const unsigned char> block, int shift, std::span<unsigned char> out) const;

  std::vector<std::vector<int>> base_;
  int z_, blockRows_, blockColumns_;
  std::vector<int> information_;
};

class TGaussianEncoder final : public TSystematicEncoder {
 public:
  explicit TGaussianEncoder(const TParityCheck& h);

  int Length() const override { return reduced_.n; }
  const std::vector<int>& InformationPositions() const override { return reduced_.informationColumns; }
  void Encode(std::span<const unsigned char> information, std::span<unsigned char> codeword) const override;
  int Rank() const { return reduced_.rank; }

 private:
  TReducedParityCheck reduced_;
  // For each pivot row, the information bits (indices into the information list) it adds up.
  std::vector<std::vector<int>> parityOf_;
};

// The staircase encoder where the code has the structure, else the Gaussian one.
std::unique_ptr<TSystematicEncoder> EncoderFor(const TLdpcCode& code);
