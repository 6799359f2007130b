#include "channel/coding/SystematicEncoder.h"

#include <map>
#include <utility>

namespace {

using TBase = std::vector<std::vector<int>>;

// Whether the circulants of h_b (column `column`) sum to the identity: every shift but 0 an even number of times.
bool SumsToIdentity(const TBase& base, std::size_t column) {
  std::map<int, int> times;
  for (const std::vector<int>& row : base)
    if (row[column] >= 0) ++times[row[column]];
  for (const auto& [shift, count] : times)
    if ((count % 2 == 1) != (shift == 0)) return false;
  return times.contains(0) && times[0] % 2 == 1;
}

// Whether columns kb + 1 ... nb - 1 are the staircase: column kb + 1 + t has identities at rows t and t + 1 only.
bool HasStaircase(const TBase& base, std::size_t kb) {
  const std::size_t mb = base.size(), nb = base.front().size();
  for (std::size_t t = 0; t + 1 < mb; ++t)
    for (std::size_t i = 0; i < mb; ++i) {
      const int wanted = (i == t || i == t + 1) ? 0 : -1;
      if (base[i][kb + 1 + t] != wanted) return false;
    }
  return nb == kb + mb;
}

}  // namespace

std::optional<TStaircaseEncoder> TStaircaseEncoder::For(const TLdpcCode& code) {
  if (code.base.size() < 2 || code.z < 1) return std::nullopt;
  const std::size_t mb = code.base.size(), nb = code.base.front().size();
  if (nb <= mb) return std::nullopt;
  const std::size_t kb = nb - mb;
  if (!HasStaircase(code.base, kb) || !SumsToIdentity(code.base, kb)) return std::nullopt;
  return TStaircaseEncoder(code.base, code.z);
}

TStaircaseEncoder::TStaircaseEncoder(std::vector<std::vector<int>> base, int z)
    : base_(std::move(base)),
      z_(z),
      blockRows_(static_cast<int>(base_.size())),
      blockColumns_(static_cast<int>(base_.front().size())) {
  for (int i = 0; i < (blockColumns_ - blockRows_) * z_; ++i) information_.push_back(i);
}

void TStaircaseEncoder::AddShifted(std::span<const unsigned char> block, int shift,
                                   std::span<unsigned char> out) const {
  if (shift < 0) return;
  for (int r = 0; r < z_; ++r) out[static_cast<std::size_t>(r)] ^= block[static_cast<std::size_t>((r + shift) % z_)];
}

void TStaircaseEncoder::Encode(std::span<const unsigned char> information, std::span<unsigned char> codeword) const {
  const int kb = blockColumns_ - blockRows_;
  const auto z = static_cast<std::size_t>(z_);
  const auto block = [&](int j) { return codeword.subspan(static_cast<std::size_t>(j) * z, z); };
  std::copy(information.begin(), information.end(), codeword.begin());
  std::fill(codeword.begin() + static_cast<std::ptrdiff_t>(kb) * z_, codeword.end(), 0);

  // lambda_i: row block i of H times the information.
  std::vector<unsigned char> lambda(static_cast<std::size_t>(blockRows_) * z, 0);
  const auto lambdaOf = [&](int i) { return std::span(lambda).subspan(static_cast<std::size_t>(i) * z, z); };
  for (int i = 0; i < blockRows_; ++i)
    for (int j = 0; j < kb; ++j)
      AddShifted(block(j), base_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], lambdaOf(i));

  // The staircase cancels in the sum of all row blocks and h_b sums to I: p0 = sum of the lambda_i.
  const std::span<unsigned char> p0 = block(kb);
  for (int i = 0; i < blockRows_; ++i)
    for (std::size_t r = 0; r < z; ++r) p0[r] ^= lambdaOf(i)[r];
  // Row block i: lambda_i + P^h_i p0 + p_i + p_(i+1) = 0, with no p_0 term in row block 0.
  for (int i = 0; i + 1 < blockRows_; ++i) {
    const std::span<unsigned char> next = block(kb + 1 + i);
    if (i > 0) std::copy(block(kb + i).begin(), block(kb + i).end(), next.begin());
    for (std::size_t r = 0; r < z; ++r) next[r] ^= lambdaOf(i)[r];
    AddShifted(p0, base_[static_cast<std::size_t>(i)][static_cast<std::size_t>(kb)], next);
  }
}

TGaussianEncoder::TGaussianEncoder(const TParityCheck& h) : reduced_(ReduceParityCheck(h)) {
  for (const std::vector<std::uint64_t>& row : reduced_.rows) {
    std::vector<int> sum;
    for (std::size_t i = 0; i < reduced_.informationColumns.size(); ++i)
      if (Gf2Bit(row, reduced_.informationColumns[i])) sum.push_back(static_cast<int>(i));
    parityOf_.push_back(std::move(sum));
  }
}

void TGaussianEncoder::Encode(std::span<const unsigned char> information, std::span<unsigned char> codeword) const {
  for (std::size_t i = 0; i < reduced_.informationColumns.size(); ++i)
    codeword[static_cast<std::size_t>(reduced_.informationColumns[i])] = information[i];
  // A fully reduced pivot row holds its own pivot column and information columns only.
  for (std::size_t r = 0; r < parityOf_.size(); ++r) {
    unsigned char parity = 0;
    for (const int i : parityOf_[r]) parity ^= information[static_cast<std::size_t>(i)];
    codeword[static_cast<std::size_t>(reduced_.pivotColumns[r])] = parity;
  }
}

std::unique_ptr<TSystematicEncoder> EncoderFor(const TLdpcCode& code) {
  if (std::optional<TStaircaseEncoder> staircase = TStaircaseEncoder::For(code))
    return std::make_unique<TStaircaseEncoder>(std::move(*staircase));
  return std::make_unique<TGaussianEncoder>(code.h);
}
