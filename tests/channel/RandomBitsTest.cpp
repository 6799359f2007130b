#include <gtest/gtest.h>

#include "channel/simulator/RandomBits.h"

TEST(RandomBits, AFreshGeneratorDrawsTheKnownSeries) {
  TLinearCongruential generator;
  const int expected[] = {346, 130, 10982, 1090, 11656, 7117};
  for (int value : expected) EXPECT_EQ(generator.Next(), value);
}

// The runs themselves (the draws after this one) are checked by the channel tests.
TEST(RandomBits, OneValueIsDrawnAtStartUpBeforeAnyRun) { EXPECT_EQ(StartupDraw(), 346); }
