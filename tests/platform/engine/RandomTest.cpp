/*
 * Checks the bounds of Random's integer and real ranges and that a seed fixes the sequence drawn
 * after it.
 */
#include <gtest/gtest.h>

#include "platform/engine/Random.h"

using namespace pb;

TEST(Random, IntegerRangeExcludesTheTopRealRangeIncludesBothEnds) {
    Random::seed(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        // Both flags are needed, as the bounds alone would also hold for a constant 1.
        sawLow |= v == 0;
        sawHigh |= v == 2;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 4), 5);

    // Both ends of a real range are reachable: the lowest and highest bits.
    EXPECT_EQ(Random::unitFromBits(0), 0.f);
    // All 24 bits set give exactly 1.
    EXPECT_EQ(Random::unitFromBits(0xffffff), 1.f);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::range(-1.f, 1.f);
        ASSERT_GE(v, -1.f);
        ASSERT_LE(v, 1.f);
    }
    EXPECT_FLOAT_EQ(Random::range(2.f, 2.f), 2.f);
}

TEST(Random, SameSeedSameRun) {
    Random::seed(42);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i)
        a.push_back(Random::range(0, 1000));
    // Seeding again has to restart the sequence from its beginning.
    Random::seed(42);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Random::range(0, 1000), a[i]);
}
