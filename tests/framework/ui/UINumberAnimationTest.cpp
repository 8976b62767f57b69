/*
 * Runs a number label through counts from one integer to another and checks what it shows on the
 * way and at the end. Counter owns the label and its animation, and its Watch turns a run of
 * frames into the list of distinct numbers shown. Tests set the timing fields first, since
 * StartAnimation may finish within the call, then let frames or seconds pass. The time scale is
 * shared by the process.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "framework/ui/UINumberAnimation.h"
#include "support/TestSupport.h"

using namespace fw;

namespace {

/// A label with a number animation; records every number it shows.
struct Counter : testsupport::WorldFixture {
    eng::GameObject* object = eng::GameObject::Create("Score", nullptr, true);
    eng::Text* text = object->AddComponent<eng::Text>();
    UINumberAnimation* anim = object->AddComponent<UINumberAnimation>();
    // Puts the time scale back even when a test ends early, so later tests do not run with time
    // stopped.
    ~Counter() { eng::Time::SetTimeScale(1); }
    std::vector<int> Watch(int frames) {
        // Begins with the number on show and adds one only when it changes, so a count from 0 to 5
        // gives 0, 1, 2, 3, 4, 5 however many frames each number lasts.
        std::vector<int> seen{anim->Number()};
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (anim->Number() != seen.back()) seen.push_back(anim->Number());
        }
        return seen;
    }
};

struct CountCase {
    const char* name;
    int from, to;
};

class NumberCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(NumberCount, ShowsWholeStepsAndEndsOnTheTarget) {
    Counter c;
    const auto [name, from, to] = GetParam();
    c.anim->Init(from, "x", " pts");
    c.anim->StartAnimation(to);
    const std::vector<int> seen = c.Watch(20);
    EXPECT_EQ(seen.front(), from);
    EXPECT_EQ(seen.back(), to);
    // Neighbours must differ by exactly one, which rules out skipped numbers.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(std::abs(seen[i] - seen[i - 1]), 1) << "step " << i;
    EXPECT_EQ(c.text->text, "x" + std::to_string(to) + " pts");
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberCount,
                         ::testing::Values(CountCase{"Up", 0, 5}, CountCase{"Down", 5, 0},
                                           CountCase{"ThroughZero", -2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A level counted up from a stored value may sit at the top of int; the shown numbers must stay
// between the two ends and never wrap.
class NumberLimits : public ::testing::TestWithParam<CountCase> {};

// INT_MIN to INT_MAX spans 4294967295, more than an int can hold, so a distance computed in int
// would overflow. Step sizes are not checked here, only the bounds and the final number.
TEST_P(NumberLimits, StayBetweenTheEnds) {
    Counter c;
    const auto [name, from, to] = GetParam();
    c.anim->Init(from);
    c.anim->StartAnimation(to);
    const std::vector<int> seen = c.Watch(20);
    EXPECT_EQ(seen.back(), to);
    for (int n : seen) {
        EXPECT_GE(n, std::min(from, to));
        EXPECT_LE(n, std::max(from, to));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberLimits,
                         ::testing::Values(CountCase{"NearTheTop", INT_MAX - 40, INT_MAX},
                                           CountCase{"WholeRange", INT_MIN, INT_MAX},
                                           CountCase{"WholeRangeDown", INT_MAX, INT_MIN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UINumberAnimation, ZeroTimeJumpsInsideTheStartCall) {
    Counter c;
    c.anim->animTime = 0;
    c.anim->StartAnimation(42);
    // No frame has run since the start call, so the number and the text were both set inside it.
    EXPECT_EQ(c.anim->Number(), 42);
    EXPECT_EQ(c.text->text, "42");
}

TEST(UINumberAnimation, TheDelayRunsOnScaledTimeEvenForARealTimeCount) {
    Counter c;
    c.anim->delayTime = 0.1f;
    eng::Time::SetTimeScale(0);
    c.anim->StartAnimation(9);
    // A whole second at time scale 0 does not use up the 0.1 second delay. Half a second at scale
    // 1 then covers both the delay and the count.
    c.Seconds(1);
    EXPECT_EQ(c.anim->Number(), 0);
    eng::Time::SetTimeScale(1);
    c.Seconds(0.5);
    EXPECT_EQ(c.anim->Number(), 9);
}

TEST(UINumberAnimation, InitDropsACountInProgressAndShowsTheBareNumber) {
    Counter c;
    c.anim->animTime = 1;
    c.anim->StartAnimation(100);
    c.Seconds(0.3);
    c.anim->Init(-7);
    EXPECT_EQ(c.text->text, "-7");
    // Only 0.7 seconds of the count remained, so one that survived Init would have reached 100 by
    // now.
    c.Seconds(1);
    EXPECT_EQ(c.anim->Number(), -7);
}

TEST(UINumberAnimation, SetBestFitSwitchesTheLabelsSizing) {
    Counter c;
    c.anim->SetBestFit(true);
    EXPECT_TRUE(c.text->resizeTextForBestFit);
    c.anim->SetBestFit(false);
    EXPECT_FALSE(c.text->resizeTextForBestFit);
}

}  // namespace
