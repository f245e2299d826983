/*
 * Checks the seeded random source: exact draws, bounds and empty ranges. Random is used through
 * static calls on shared state, so each test seeds it first and results depend on the order of
 * draws. The int form of Range excludes its upper bound; the float form may return it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Random.h"

using platform::Random;

// The draws of a seed are pinned: they are what every standard library must give, so a seeded
// trace is the same in the browser as on the desktop.
TEST(RandomTest, ASeedDrawsTheSameValuesOnEveryPlatform) {
    Random::Seed(7);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 5));
    std::vector<float> floats;
    // Continues from the state the eight integers left, so drawing more or fewer of those changes
    // these values.
    for (int i = 0; i < 4; ++i) floats.push_back(Random::Range(-1.5f, 1.5f));
    EXPECT_EQ(ints, (std::vector<int>{0, 0, 3, 1, 1, 3, 4, 3}));
    EXPECT_EQ(floats, (std::vector<float>{-0.728525817f, 0.653717041f, 0.7672351f, 0.288566351f}));
}

TEST(RandomTest, IntegersStayInTheHalfOpenRangeAndReachEveryValue) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 1}, Case{1, 5}, Case{-3, 2}, Case{-2147483647 - 1, -2147483647 + 2}}) {
        Random::Seed(1);
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), std::size_t(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, FullIntRangeAndEmptyRanges) {
    Random::Seed(2);
    // The width here is 2^32 - 1, which overflows an int if computed as max - min.
    for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(-2147483647 - 1, 2147483647), 2147483647);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 1), 4);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::Range(2.5f, -1.0f), 2.5f);
}

TEST(RandomTest, FloatsStayInTheClosedRangeAndSpreadOverIt) {
    Random::Seed(3);
    float lowest = 10, highest = -10;
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(-1.5f, 1.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 1.5f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Each end zone is 0.1 of a width of 3, so about 67 of 2000 even draws should land there.
    EXPECT_LT(lowest, -1.4f);
    EXPECT_GT(highest, 1.4f);
}
