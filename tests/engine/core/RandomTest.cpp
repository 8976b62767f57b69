/*
 * Checks the random generator's static interface: seeds fix the sequence, integer ranges leave out
 * their upper end, and floats keep to their limits. The calls share one state, so each test seeds
 * it first to get the same draws on every run.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"

using eng::Random;

namespace {

TEST(RandomTest, SeededSequencesRepeatAndSeedsDiffer) {
    auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<uint32_t> v;
        for (int i = 0; i < 16; ++i) v.push_back(Random::NextUInt());
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    // A generator stuck in an all-zero state would return sixteen zeros for seed 0.
    EXPECT_NE(draw(0), std::vector<uint32_t>(16, 0));
}

TEST(RandomTest, IntegerRangeCoversItsValuesButNeverTheUpperBound) {
    Random::InitState(7);
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Case{-2, 2} must give -2, -1, 0 and 1, so 2 - (-2) = 4 distinct values.
        EXPECT_EQ(int(seen.size()), c.max - c.min);
    }
    // An empty or reversed range gives back min.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 1), 4);
}

TEST(RandomTest, FloatsStayInsideTheirRangeAndTheSphere) {
    Random::InitState(11);
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float r = Random::Range(-3.0f, -1.0f);
        ASSERT_GE(r, -3.0f);
        ASSERT_LE(r, -1.0f);
        const glm::vec3 p = Random::insideUnitSphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.01f);  // the draws spread over the whole interval
    EXPECT_GT(hi, 0.99f);
}

}  // namespace
