/*
 * Checks how TimeExtensions hands out shared wait objects by duration. The comparer decides which
 * floats count as the same key, so table tests pin down its equality and hash first. The cache
 * tests then compare the addresses of returned waits, which tells a reused entry from a new one.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "framework/scene/TimeExtensions.h"

using fw::TimeExtensions;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct EqualsCase {
    float x, y;
    bool equal;
};

class FloatComparerEquals : public ::testing::TestWithParam<EqualsCase> {};

TEST_P(FloatComparerEquals, IsIeeeEquality) {
    const TimeExtensions::FloatComparer c;
    EXPECT_EQ(c.Equals(GetParam().x, GetParam().y), GetParam().equal);
    // Equal keys must hash alike, or a hash lookup would miss the entry. Unequal keys may share a
    // hash, so nothing is asked of them.
    if (GetParam().equal) EXPECT_EQ(c.GetHashCode(GetParam().x), c.GetHashCode(GetParam().y));
}

// The last pair is 1.0 and the next float above it, so a comparer with a tolerance would fail
// here.
INSTANTIATE_TEST_SUITE_P(Keys, FloatComparerEquals,
                         ::testing::Values(EqualsCase{0.5f, 0.5f, true}, EqualsCase{0.0f, -0.0f, true},
                                           EqualsCase{0.5f, 0.25f, false}, EqualsCase{kNaN, kNaN, false},
                                           EqualsCase{1.0f, std::nextafter(1.0f, 2.0f), false}));

struct HashCase {
    float value;
    int32_t hash;
};

class FloatComparerHash : public ::testing::TestWithParam<HashCase> {};

TEST_P(FloatComparerHash, IsZeroForZerosElseTheBitPattern) {
    EXPECT_EQ(TimeExtensions::FloatComparer().GetHashCode(GetParam().value), GetParam().hash);
}

// -0.0f has the bits 0x80000000, so without the zero case it would hash apart from 0.0f although
// the two are equal. The pattern of -1.0f is above INT32_MAX, hence the bit_cast.
INSTANTIATE_TEST_SUITE_P(Keys, FloatComparerHash,
                         ::testing::Values(HashCase{0.0f, 0}, HashCase{-0.0f, 0}, HashCase{1.0f, 0x3f800000},
                                           HashCase{-1.0f, std::bit_cast<int32_t>(0xbf800000u)}));

TEST(TimeExtensions, SameDurationGivesTheSameWaitObject) {
    const eng::WaitForSeconds& a = TimeExtensions::WaitForSeconds(0.5f);
    EXPECT_EQ(&a, &TimeExtensions::WaitForSeconds(0.5f));
    EXPECT_FLOAT_EQ(a.Seconds(), 0.5f);
    EXPECT_EQ(&TimeExtensions::WaitForSecondsRealtime(0.5f), &TimeExtensions::WaitForSecondsRealtime(0.5f));
    EXPECT_NE(&TimeExtensions::WaitForSeconds(0.75f), &a);
}

TEST(TimeExtensions, ScaledAndRealTimeWaitsComeFromSeparateCaches) {
    const void* scaled = &TimeExtensions::WaitForSeconds(0.5f);
    const void* real = &TimeExtensions::WaitForSecondsRealtime(0.5f);
    EXPECT_NE(scaled, real);
}

TEST(TimeExtensions, PositiveAndNegativeZeroShareOneWait) {
    EXPECT_EQ(&TimeExtensions::WaitForSeconds(0.0f), &TimeExtensions::WaitForSeconds(-0.0f));
    EXPECT_EQ(&TimeExtensions::WaitForSecondsRealtime(-0.0f), &TimeExtensions::WaitForSecondsRealtime(0.0f));
}

TEST(TimeExtensions, NaNNeverFindsAnEarlierEntryAndIsReported) {
    eng::Log::SetStderrEnabled(false);
    eng::LogCapture log;
    // NaN is unequal even to itself, so both calls miss, and each makes its own wait and logs one
    // line, giving the count of 2.
    EXPECT_NE(&TimeExtensions::WaitForSeconds(kNaN), &TimeExtensions::WaitForSeconds(kNaN));
    EXPECT_EQ(log.Count("NaN seconds"), 2u);
    eng::Log::SetStderrEnabled(true);
}

// Routines hold references to the waits, so growing the cache past its first capacity must not move them.
TEST(TimeExtensions, WaitsKeepTheirAddressWhileTheCacheGrows) {
    const eng::WaitForSeconds* first = &TimeExtensions::WaitForSeconds(1234.5f);
    // 2000 to 2999 are exact as floats, so these are a thousand distinct keys, none equal to
    // 1234.5.
    for (int i = 0; i < 1000; ++i) TimeExtensions::WaitForSeconds(2000.0f + float(i));
    EXPECT_EQ(first, &TimeExtensions::WaitForSeconds(1234.5f));
    EXPECT_FLOAT_EQ(first->Seconds(), 1234.5f);
}

}  // namespace
