#include <gtest/gtest.h>

#include "app/RandomBits.h"

TEST(RandomBits, AFreshGeneratorDrawsTheKnownSeries) {
  TLinearCongruential generator;
  const int expected[] = {346, 130, 10982, 1090, 11656, 7117};
  for (int value : expected) EXPECT_EQ(generator.Next(), value);
}

// The runs themselves (the draws after this one) are checked by the channel tests.
TEST(RandomBits, OneValueIsDrawnAtStartUpBeforeAnyRun) { EXPECT_EQ(StartupDraw(), 346); }

TEST(RandomBits, DrawsStayInFifteenBits) {
  TLinearCongruential generator;
  for (int i = 0; i < 100000; ++i) {
    int value = generator.Next();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 32767);
  }
}
