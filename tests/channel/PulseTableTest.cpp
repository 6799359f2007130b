/*
 * Checks the pulse table that BuildPulseTable fills, first by exact bit pattern and then by
 * overall shape. One static array is filled once before the first test and only read afterwards,
 * so the tests do not depend on their order. The shape test finds both peaks and bounds the tails
 * in a single pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "channel/simulator/PulseTable.h"

namespace {

struct PulseTableTest : ::testing::Test {
  static void SetUpTestSuite() { BuildPulseTable(table); }
  // Copying the bytes gives the float's stored pattern without aliasing, so a change in the last
  // bit shows. Entries 609 and 631, for example, differ by one unit in magnitude: 4000EF51 against
  // C000EF50.
  static std::uint32_t Bits(int i) {
    std::uint32_t bits;
    std::memcpy(&bits, &table[i], sizeof bits);
    return bits;
  }
  static float table[kPulseTableSize];
};
float PulseTableTest::table[kPulseTableSize];

}  // namespace

TEST_F(PulseTableTest, EntriesAreTheExactSinglePrecisionPatterns) {
  struct Case {
    int i;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {0, 0x33A85C4A},   {560, 0x33150161}, {570, 0x32BA41BA}, {590, 0x32826136}, {595, 0x3EA58FC2},
      {599, 0x3F582155}, {600, 0x3F7FFFFF}, {601, 0x3F946DD0}, {605, 0x3FDF8213}, {609, 0x4000EF51},
      {610, 0x40000000}, {615, 0x3FADD6F2}, {620, 0xB3A2F984}, {625, 0xBFADD6F2}, {630, 0xC0000000},
      {631, 0xC000EF50}, {635, 0xBFDF8214}, {640, 0xBF7FFFFF}, {645, 0xBEA58FC7}, {1199, 0x32D8E675},
  };
  for (const Case& c : cases) EXPECT_EQ(Bits(c.i), c.bits) << "entry " << c.i << " = " << table[c.i];
}

TEST_F(PulseTableTest, ShapeOfTheDipulse) {
  float low = 0, high = 0;
  int lowAt = -1, highAt = -1;
  for (int i = 0; i < kPulseTableSize; ++i) {
    if (table[i] < low) low = table[i], lowAt = i;
    if (table[i] > high) high = table[i], highAt = i;
    if (i < 560 || i > 660) {
      EXPECT_LE(std::fabs(table[i]), 0.0129f) << "entry " << i;
    }
  }
  EXPECT_EQ(lowAt, 631);
  EXPECT_EQ(highAt, 609);
  // Whole-bit points away from the taps are residues only.
  for (int i = 0; i < kPulseTableSize; i += kSamplesPerBit)
    if (i < 600 || i > 640) {
      EXPECT_LT(std::fabs(table[i]), 1.2e-7f) << "entry " << i;
    }
}
