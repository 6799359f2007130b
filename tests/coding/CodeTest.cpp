// The codes: alist reading and its refusals, the quasi-cyclic tables, the
// properties `code` prints, and the two systematic encoders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/coding/Alist.h"
#include "channel/coding/CodeProperties.h"
#include "channel/coding/QuasiCyclicCodes.h"
#include "channel/coding/SystematicEncoder.h"
#include "channel/noise/Noise.h"

namespace {

// The (7,4) Hamming code: columns 0 and 1 share checks 0 and 1, a 4-cycle.
const std::string kHamming =
    "7 3\n3 4\n3 2 2 2 1 1 1\n4 4 4\n"
    "1 2 3\n1 2 0\n1 3 0\n2 3 0\n1 0 0\n2 0 0\n3 0 0\n"
    "1 2 3 5\n1 2 4 6\n1 3 4 7\n";

TEST(AlistTest, ReadsTheHammingCodeAndItsProperties) {
  const TParityCheck h = ParseAlist(kHamming);
  // The text counts from 1 and the parsed rows from 0, so the last line, 1 3 4 7, becomes {0, 2,
  // 3, 6}. The zeros in the column lists only pad them to the largest column degree, 3, and must
  // not appear as entries.
  EXPECT_EQ(h.rows, (std::vector<std::vector<int>>{{0, 1, 2, 4}, {0, 1, 3, 5}, {0, 2, 3, 6}}));
  const TCodeProperties properties = PropertiesOf(h);
  EXPECT_EQ(properties.rank, 3);
  EXPECT_EQ(properties.k(), 4);
  EXPECT_EQ(properties.variableDegrees, (std::map<int, int>{{1, 3}, {2, 3}, {3, 1}}));
  EXPECT_EQ(properties.checkDegrees, (std::map<int, int>{{4, 3}}));
  EXPECT_EQ(properties.girth, 4);
}

// A girth of 0 stands for a graph without cycles. In the triangle each pair of checks shares just
// one bit, so the shortest loop passes three checks and three bits, which is six edges.
TEST(AlistTest, GirthOfACycleFreeAndASixCycleGraph) {
  // One check on three bits: a tree.
  EXPECT_EQ(TannerGirth(ParseAlist("3 1\n1 3\n1 1 1\n3\n1\n1\n1\n1 2 3\n")), 0);
  // Three checks in a triangle over three bits: v0-c0-v1-c1-v2-c2-v0.
  EXPECT_EQ(TannerGirth(ParseAlist("3 3\n2 2\n2 2 2\n2 2 2\n1 3\n1 2\n2 3\n1 2\n2 3\n1 3\n")), 6);
}

TEST(AlistTest, RankDeficientCodeKeepsItsDependentRow) {
  // The third check is the sum of the first two.
  const TParityCheck h = ParseAlist("4 3\n2 4\n2 2 2 2\n2 2 4\n1 3\n1 3\n2 3\n2 3\n1 2\n3 4\n1 2 3 4\n");
  // Three rows of rank 2 leave 4 - 2 = 2 information bits, so the four values of data below cover
  // every codeword. The dependent row stays in h, and the syndrome is checked against it too.
  EXPECT_EQ(PropertiesOf(h).rank, 2);
  const TGaussianEncoder encoder(h);
  EXPECT_EQ(encoder.InformationPositions().size(), 2u);
  for (unsigned data = 0; data < 4; ++data) {
    const std::vector<unsigned char> information{static_cast<unsigned char>(data & 1),
                                                 static_cast<unsigned char>(data >> 1)};
    std::vector<unsigned char> word(4);
    encoder.Encode(information, word);
    EXPECT_TRUE(SyndromeIsZero(h, word));
  }
}

// A malformed text and the complete message it must raise.
struct TFault {
  const char* text;
  const char* message;
};

class AlistFaultTest : public testing::TestWithParam<TFault> {};

TEST_P(AlistFaultTest, NamesTheLineAndTheFault) {
  try {
    ParseAlist(GetParam().text);
    FAIL() << "accepted";
  } catch (const TAlistError& error) {
    // The whole message is compared, so both the line number and the wording are fixed by the
    // table below. An exception of another type is not caught here and fails the test.
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AlistFaultTest,
    testing::Values(TFault{"", "line 1: the file ends before n and m"},
                    TFault{"7\n", "line 1: n and m needs 2 numbers, not 1"},
                    TFault{"7 x\n", "line 1: \"x\" is not a whole number"},
                    TFault{"3 1\n1 3\n1 1 1\n3\n1\n1\n", "line 7: the file ends before column 3's list"},
                    TFault{"3 1\n1 3\n1 1 1\n3\n1\n1\n2\n1 2 3\n", "line 7: check 2 is outside 1 ... 1"},
                    TFault{"3 1\n1 3\n1 1 1\n3\n1\n1\n1\n1 2 4\n", "line 8: variable 4 is outside 1 ... 3"},
                    TFault{"3 1\n1 1\n1 1 1\n2\n", "line 4: a row degree 2 is outside 0 ... 1"},
                    TFault{"3 1\n1 2\n1 1 1\n2\n", "line 4: the row degrees add up to 2 but the column degrees to 3"},
                    TFault{"3 2\n1 2\n1 1 1\n2 1\n1\n1\n2\n1 3\n2\n",
                           "line 6: column 2's list disagrees with the row lists"},
                    TFault{"3 1\n1 3\n1 1 1\n3\n1\n1\n1\n1 2 3\n5\n", "line 9: text follows the last row's list"},
                    TFault{"3 1\n1 3\n1 1 1\n3\n1\n1\n1\n1 1 3\n", "line 8: row 1's list names a variable twice"},
                    TFault{"2000000 1\n", "line 1: n 2000000 is outside 1 ... 1048576"}));

// The degree maps go from a degree to the number of columns or rows that have it, so the counts of
// variableDegrees add up to n.
struct TStandardCode {
  const char* name;
  int n, k;
  std::map<int, int> variableDegrees, checkDegrees;
};

class StandardCodeTest : public testing::TestWithParam<TStandardCode> {};

TEST_P(StandardCodeTest, HasItsSizeDegreesAndGirth) {
  const TStandardCode& expected = GetParam();
  // The optional is dereferenced directly, so every name in the table below must be one that
  // QuasiCyclicCodeNamed accepts.
  const TLdpcCode code = *QuasiCyclicCodeNamed(expected.name);
  const TCodeProperties properties = PropertiesOf(code.h);
  EXPECT_EQ(properties.n, expected.n);
  EXPECT_EQ(properties.k(), expected.k);
  EXPECT_EQ(properties.variableDegrees, expected.variableDegrees);
  EXPECT_EQ(properties.checkDegrees, expected.checkDegrees);
  // A girth of at least 6 means that no two checks share more than one bit.
  EXPECT_GE(properties.girth, 6);
}

TEST_P(StandardCodeTest, BothEncodersGiveTheSameCodewords) {
  const TLdpcCode code = *QuasiCyclicCodeNamed(GetParam().name);
  const std::optional<TStaircaseEncoder> staircase = TStaircaseEncoder::For(code);
  // For returns an empty optional when it has no staircase encoder for the code, so the test must
  // stop here before the dereferences below.
  ASSERT_TRUE(staircase.has_value());
  const TGaussianEncoder gaussian(code.h);
  // Equal positions come first because the codewords can be compared only when both encoders put
  // the information bits in the same places. Those bits then fix the parity bits, so two correct
  // encoders must agree in every bit.
  EXPECT_EQ(staircase->InformationPositions(), gaussian.InformationPositions());
  const auto n = static_cast<std::size_t>(code.h.n);
  std::vector<unsigned char> information(staircase->InformationPositions().size()), a(n), b(n);
  for (std::uint64_t frame = 0; frame < 8; ++frame) {
    RandomBits(7, 1, frame, information);
    staircase->Encode(information, a);
    gaussian.Encode(information, b);
    EXPECT_TRUE(SyndromeIsZero(code.h, a));
    EXPECT_EQ(a, b);
    for (std::size_t i = 0; i < information.size(); ++i)
      EXPECT_EQ(a[static_cast<std::size_t>(staircase->InformationPositions()[i])], information[i]);
  }
}

// Degrees counted on the base matrices, times z: 802.16e 1/2 has block columns of weight 2, 3 and 6
// (11, 8 and 5 of them) and block rows of 6 and 7; its 5/6 rows all of 20; 802.11n 648 5/6 rows of 22.
INSTANTIATE_TEST_SUITE_P(
    Tables, StandardCodeTest,
    testing::Values(
        TStandardCode{"802.16e:1/2:2304", 2304, 1152, {{2, 1056}, {3, 768}, {6, 480}}, {{6, 768}, {7, 384}}},
        TStandardCode{"802.16e:1/2:576", 576, 288, {{2, 264}, {3, 192}, {6, 120}}, {{6, 192}, {7, 96}}},
        TStandardCode{"802.16e:5/6:2304", 2304, 1920, {{2, 288}, {3, 960}, {4, 1056}}, {{20, 384}}},
        TStandardCode{"802.11n:5/6:648", 648, 540, {{2, 81}, {3, 54}, {4, 513}}, {{22, 108}}}));

// Lengths below, between and above the accepted ones are refused, and so is a rate that the table
// lacks even at the length 576, which rate 1/2 accepts. The trailing x shows that the whole name
// must match, not just its start.
TEST(StandardCodeNamesTest, RefusesLengthsOffTheTable) {
  for (const char* name : {"802.16e:1/2:600", "802.16e:1/2:480", "802.16e:1/2:2400", "802.16e:2/3:576",
                           "802.11n:5/6:1296", "802.16e:1/2:576x"})
    EXPECT_FALSE(QuasiCyclicCodeNamed(name).has_value()) << name;
}

TEST(GaussianEncoderTest, EncodesAnAlistCodeSystematically) {
  const TParityCheck h = ParseAlist(kHamming);
  const TGaussianEncoder encoder(h);
  for (unsigned data = 0; data < 16; ++data) {
    std::vector<unsigned char> information(4), word(7);
    // Bit i of data becomes information bit i, so 5 gives 1, 0, 1, 0. The 16 values cover every
    // message of the code's 7 - 3 = 4 information bits.
    for (int i = 0; i < 4; ++i) information[static_cast<std::size_t>(i)] = (data >> i) & 1;
    encoder.Encode(information, word);
    EXPECT_TRUE(SyndromeIsZero(h, word));
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(word[static_cast<std::size_t>(encoder.InformationPositions()[i])], information[i]);
  }
}

}  // namespace
