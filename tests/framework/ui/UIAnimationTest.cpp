/*
 * Runs the UI animations frame by frame in a test world and checks where they start, where they
 * end, which clock they follow and whether the end action fires. Element supplies an object at a
 * known position, and Faded adds a canvas group for the alpha tests. A test sets the fields, calls
 * StartAnimation with its reverse and from-current-state flags, and then lets simulated time pass.
 * One second is 60 frames here, so the checks between start and end allow for a few frames of
 * drift.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/UIAnimationReverser.h"
#include "framework/ui/UIBlinkAnimation.h"
#include "framework/ui/UIFadeAnimation.h"
#include "framework/ui/UIMoveAnimation.h"
#include "framework/ui/UIRotateAnimation.h"
#include "framework/ui/UIScaleAnimation.h"
#include "support/TestSupport.h"

using namespace fw;
using eng::Vec2;
using eng::Vec3;

namespace {

/// A UI element at anchored position (10, 20) with whatever animation a test adds.
struct Element : testsupport::WorldFixture {
    // The WorldFixture base is built before the members, so there is a world to create the object
    // in; rect in turn needs object.
    eng::GameObject* object = eng::GameObject::Create("Element", nullptr, true);
    eng::RectTransform* rect = object->rectTransform();
    int ended = 0;
    // Set before a test adds an animation, so (10, 20) is the position that the animation captures
    // as its base.
    Element() { rect->anchoredPosition = {10, 20}; }
    // Some tests stop or change the clock, and the time scale outlives the world.
    ~Element() { eng::Time::SetTimeScale(1); }
    // The action keeps a pointer to this element, which therefore has to outlive the run.
    eng::Action<> CountEnd() {
        return eng::Action<>([this] { ++ended; });
    }
    // With the default delta the target is (10 + 100, 20) = (110, 20), the end point used
    // throughout the move tests.
    UIMoveAnimation* Move(float animTime, Vec2 delta = {100, 0}) {
        auto* m = object->AddComponent<UIMoveAnimation>();
        m->animTime = animTime;
        m->deltaPos = delta;
        return m;
    }
};

// The delay and the run take 0.5 s each. The checks fall at 0.45 s, still waiting, at 0.75 s,
// about half way, and at 1.05 s, just after the end.
TEST(UIMoveAnimation, WaitsItsDelayAtTheStartAndEndsAtTheTarget) {
    Element e;
    UIMoveAnimation* m = e.Move(0.5f);
    m->delayTime = 0.5f;
    m->StartAnimation(false, false, e.CountEnd());
    e.Seconds(0.45);
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(10, 20));
    e.Seconds(0.3);
    EXPECT_GT(e.rect->anchoredPosition.x, 10.0f);
    EXPECT_LT(e.rect->anchoredPosition.x, 110.0f);
    EXPECT_EQ(e.ended, 0);
    e.Seconds(0.3);
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(110, 20));
    EXPECT_EQ(e.ended, 1);
}

// One clock setting and whether the element is expected to move while the time scale is zero.
struct ClockCase {
    const char* name;
    bool useRealTime;
    bool movesWhilePaused;
};

class UIAnimationClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(UIAnimationClock, RealTimeRunsOnWhileTheGameIsPaused) {
    Element e;
    UIMoveAnimation* m = e.Move(1.0f);
    m->useRealTime = GetParam().useRealTime;
    m->delayTime = 0.2f;
    eng::Time::SetTimeScale(0);
    m->StartAnimation(false, false, e.CountEnd());
    // In real time 0.2 s of delay plus 1 s of run end at 1.2 s, inside this wait. On the scaled
    // clock not even the delay passes.
    e.Seconds(1.5);
    EXPECT_EQ(e.rect->anchoredPosition.x == 110.0f, GetParam().movesWhilePaused);
    EXPECT_EQ(e.ended, GetParam().movesWhilePaused ? 1 : 0);
    if (!GetParam().movesWhilePaused) {
        EXPECT_EQ(e.rect->anchoredPosition, Vec2(10, 20));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UIAnimationClock,
                         ::testing::Values(ClockCase{"RealTime", true, true},
                                           ClockCase{"ScaledTime", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UIMoveAnimation, ReverseRunsFromTheTargetBackToTheBase) {
    Element e;
    UIMoveAnimation* m = e.Move(0.5f);
    m->StartAnimation(true, false, e.CountEnd());
    // Checked before any frame: the start call itself puts the element on the target.
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(110, 20));
    e.Seconds(0.25);
    // Half of 0.5 s leaves it half way, at 60. One frame moves it about 3.3 units, so the
    // tolerance allows one frame of drift.
    EXPECT_NEAR(e.rect->anchoredPosition.x, 60.0f, 4.0f);
    e.Seconds(0.3);
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(10, 20));
    EXPECT_EQ(e.ended, 1);
}

TEST(UIMoveAnimation, FromCurrentStateMovesByDeltaThenJumpsToTheComputedEnd) {
    Element e;
    UIMoveAnimation* m = e.Move(0.5f);
    // Moved away from the captured base after the component was added, so the current position and
    // the base differ.
    e.rect->anchoredPosition = {60, 20};
    m->StartAnimation(false, true);
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(60, 20));
    float highest = 0;
    // The run takes 30 frames, so 29 frames stay short of the end. Moving by the full delta from
    // 60 heads for 160, and the last step then writes base plus delta, 110.
    for (int i = 0; i < 29; ++i) {
        e.Frames(1);
        highest = std::max(highest, e.rect->anchoredPosition.x);
    }
    // Half way the element is already past the end it snaps back to.
    EXPECT_GT(highest, 140.0f);
    e.Frames(3);
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(110, 20));
}

TEST(UIMoveAnimation, EveryStartBeginsFromTheCapturedPosition) {
    Element e;
    UIMoveAnimation* m = e.Move(1.0f);
    m->StartAnimation(false, false);
    e.Seconds(0.5);
    // Started while the first run is about half way. The element must jump back to the captured
    // base instead of taking its present position as the new one.
    m->StartAnimation(false, false, e.CountEnd());
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(10, 20));
    EXPECT_EQ(e.ended, 0);
    EXPECT_TRUE(m->CheckInitState());
}

TEST(UIAnimation, ZeroTimeWritesTheEndInsideTheStartCall) {
    Element e;
    UIMoveAnimation* m = e.Move(0.0f);
    auto* s = e.object->AddComponent<UIScaleAnimation>();
    // The delta is added to the starting scale of 1, giving 1 + 1 = 2 on x and y, while z stays 1.
    s->deltaScale = {1, 1, 0};
    m->StartAnimation(false, false, e.CountEnd());
    s->StartAnimation(false, false, e.CountEnd());
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(110, 20));
    EXPECT_EQ(e.rect->localScale(), Vec3(2, 2, 1));
    // No frame has run, so both end actions were called from within StartAnimation.
    EXPECT_EQ(e.ended, 2);
}

TEST(UIAnimation, InactiveElementNeitherStartsNorEnds) {
    Element e;
    // A duration of zero would finish inside the call, so the unchanged position proves that the
    // start was refused and not merely delayed.
    UIMoveAnimation* m = e.Move(0.0f);
    e.object->SetActive(false);
    m->StartAnimation(false, false, e.CountEnd());
    e.Frames(3);
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(10, 20));
    EXPECT_EQ(e.ended, 0);
}

TEST(UIAnimation, DeactivatingStopsTheRunWithoutItsEndAction) {
    Element e;
    UIMoveAnimation* m = e.Move(0.5f);
    m->StartAnimation(false, false, e.CountEnd());
    // Five of 30 frames, so the run is cut off well before its end. Switching the object on again
    // does not resume it.
    e.Frames(5);
    e.object->SetActive(false);
    e.object->SetActive(true);
    e.Seconds(1);
    EXPECT_EQ(e.ended, 0);
    EXPECT_LT(e.rect->anchoredPosition.x, 110.0f);
}

TEST(UIScaleAnimation, ReverseRetracesTheForwardPathBackwardsInTime) {
    // A lopsided curve, so a reverse run that merely replayed the easing forwards would not match.
    const eng::AnimationCurve curve({{0, 0, 0, 4}, {0.3f, 0.8f, 1, 1}, {1, 1, 0, 0}});
    // Each run gets its own element and world. A sample is taken before each frame, so 61 samples
    // cover the start, 59 steps between and the state after one full second.
    auto record = [&](bool reverse) {
        Element e;
        auto* s = e.object->AddComponent<UIScaleAnimation>();
        s->animTime = 1;
        s->deltaScale = {1, 1, 1};
        s->animCurve = curve;
        std::vector<float> xs;
        s->StartAnimation(reverse, false);
        for (int i = 0; i <= 60; ++i) {
            xs.push_back(e.rect->localScale().x);
            e.Frames(1);
        }
        return xs;
    };
    const std::vector<float> forward = record(false), backward = record(true);
    ASSERT_EQ(forward.size(), backward.size());
    EXPECT_FLOAT_EQ(forward.front(), 1.0f);
    EXPECT_FLOAT_EQ(backward.front(), 2.0f);
    // Sample i of the reverse run has to match sample 60 - i of the forward run; for example,
    // backward[15] pairs with forward[45]. The first and last samples are left out, and the two
    // starting values are checked above.
    for (size_t i = 1; i + 1 < forward.size(); ++i)
        EXPECT_NEAR(backward[i], forward[forward.size() - 1 - i], 2e-3f) << "frame " << i;
}

TEST(UIScaleAnimation, HidesDuringTheDelayAndRestoresItsScale) {
    Element e;
    // Set before the animation is added, so 2 is the initial scale that the run has to come back
    // to.
    e.rect->SetLocalScale({2, 2, 2});
    auto* s = e.object->AddComponent<UIScaleAnimation>();
    s->animTime = 0.2f;
    s->delayTime = 0.3f;
    s->hideUntilDelay = true;
    s->scaleToInitScale = true;
    s->deltaScale = {1, 1, 1};
    s->StartAnimation(false, false);
    EXPECT_EQ(e.rect->localScale(), Vec3(0));
    e.Seconds(0.35);
    // Just 0.05 s into the 0.2 s run the scale is already above 0.9, so the run does not grow from
    // the zero that hid the element during the delay.
    EXPECT_GT(e.rect->localScale().x, 0.9f);
    e.Seconds(0.3);
    EXPECT_EQ(e.rect->localScale(), Vec3(2));
    EXPECT_TRUE(s->CheckInitState());
}

// The six settings travel through GetInfo and SetInfo, but hideUntilDelay is not among them. It is
// set on the source so that its absence on the copy shows.
TEST(UIScaleAnimation, InfoCopiesTheSixSettings) {
    Element e;
    auto* a = e.object->AddComponent<UIScaleAnimation>();
    a->useRealTime = false;
    a->delayTime = 0.25f;
    a->animTime = 0.75f;
    a->scaleToInitScale = true;
    a->deltaScale = {1, 2, 3};
    a->animCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
    a->hideUntilDelay = true;
    auto* b = eng::GameObject::Create("Other", nullptr, true)->AddComponent<UIScaleAnimation>();
    b->SetInfo(a->GetInfo());
    EXPECT_FALSE(b->useRealTime);
    EXPECT_EQ(b->delayTime, 0.25f);
    EXPECT_EQ(b->animTime, 0.75f);
    EXPECT_TRUE(b->scaleToInitScale);
    EXPECT_EQ(b->deltaScale, Vec3(1, 2, 3));
    EXPECT_EQ(b->animCurve.length(), 2);
    EXPECT_FALSE(b->hideUntilDelay);
}

// Two clocks are at work: the angle advances by real time, while useRealTime decides just how the
// length of the run is measured.
TEST(UIRotateAnimation, SpinsOnRealTimeButTimesItsRunOnTheChosenClock) {
    Element e;
    auto* r = e.object->AddComponent<UIRotateAnimation>();
    r->rotateSpeed = 30;
    r->animTime = 1;
    r->useRealTime = false;
    eng::Time::SetTimeScale(0);
    r->StartAnimation(false, false, e.CountEnd());
    e.Seconds(2);
    // Two real seconds of spin although no scaled time passed, and the run has not ended.
    EXPECT_NEAR(e.rect->localEulerAngles().z, 60.0f, 1.0f);
    EXPECT_EQ(e.ended, 0);
    eng::Time::SetTimeScale(1);
    e.Seconds(1.1);
    EXPECT_EQ(e.ended, 1);
    // The end writes speed times duration, 30 * 1 = 30 degrees, and discards the roughly 90
    // degrees turned in real time by then.
    EXPECT_NEAR(e.rect->localEulerAngles().z, 30.0f, 1e-3f);
}

/// An element with a canvas group.
struct Faded : Element {
    eng::CanvasGroup* group = object->AddComponent<eng::CanvasGroup>();
    /// Number of times the alpha turned round (rising after falling or the other way).
    static int Turns(const std::vector<float>& alphas) {
        // direction holds the last real movement, so a flat stretch between two legs does not hide
        // a turn. The samples 1, 0.5, 0.5, 0.8 fall, rest and rise, which counts as one turn.
        int turns = 0, direction = 0;
        for (size_t i = 1; i < alphas.size(); ++i) {
            const float d = alphas[i] - alphas[i - 1];
            const int dir = d > 1e-6f ? 1 : d < -1e-6f ? -1 : 0;
            if (dir != 0 && direction != 0 && dir != direction) ++turns;
            if (dir != 0) direction = dir;
        }
        return turns;
    }
};

// One repeat count with the turns and the ending it should produce. A count of n above zero gives
// 2n - 1 legs and so 2n - 2 turns: 1 gives no turn, 2 gives two.
struct FadeCase {
    const char* name;
    int repeatNum;
    int turns;  // before the end, or within the watched time for the endless pulse
    bool ends;
};

class UIFadeRepeats : public ::testing::TestWithParam<FadeCase> {};

TEST_P(UIFadeRepeats, RunsTwiceTheRepeatsLessOneLegs) {
    Faded f;
    f.group->alpha = 0.3f;
    auto* fade = f.object->AddComponent<UIFadeAnimation>();
    EXPECT_EQ(f.group->alpha, 1.0f);  // set opaque at creation
    fade->animTime = 0.5f;
    fade->repeatNum = GetParam().repeatNum;
    fade->StartAnimation(false, false, f.CountEnd());
    std::vector<float> alphas{f.group->alpha};
    // 255 frames are 4.25 s. The endless pulse turns every 0.5 s, so its eighth turn is at 4.0 s
    // and the ninth would come at 4.5 s; stopping between them keeps the count stable.
    for (int i = 0; i < 255; ++i) {
        f.Frames(1);
        alphas.push_back(f.group->alpha);
    }
    EXPECT_EQ(Faded::Turns(alphas), GetParam().turns);
    EXPECT_EQ(f.ended, GetParam().ends ? 1 : 0);
    if (GetParam().ends) {
        // An odd number of legs that starts opaque finishes transparent.
        EXPECT_EQ(f.group->alpha, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UIFadeRepeats,
                         ::testing::Values(FadeCase{"OnceOneLeg", 1, 0, true},
                                           FadeCase{"TwiceThreeLegs", 2, 2, true},
                                           FadeCase{"ZeroPulsesForEver", 0, 8, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UIFadeAnimation, FadesInToTheOutValueAndReverseSwapsTheEnds) {
    Faded f;
    auto* fade = f.object->AddComponent<UIFadeAnimation>();
    fade->animTime = 0.5f;
    fade->repeatNum = 1;
    fade->startFromTransparent = true;
    // Despite its name this is the value reached at the end when the fade starts from transparent.
    // The reverse run starts at 0.8 and goes down to 0.
    fade->fadeOutValue = 0.8f;
    fade->StartAnimation(false, false);
    EXPECT_EQ(f.group->alpha, 0.0f);
    f.Seconds(1);
    EXPECT_FLOAT_EQ(f.group->alpha, 0.8f);
    fade->StartAnimation(true, false);
    EXPECT_FLOAT_EQ(f.group->alpha, 0.8f);
    f.Seconds(1);
    EXPECT_EQ(f.group->alpha, 0.0f);
}

TEST(UIBlinkAnimation, TogglesAtEveryInterval) {
    Faded f;
    auto* blink = f.object->AddComponent<UIBlinkAnimation>();
    blink->intervalTime = 0.5f;
    blink->StartAnimation(false, false);
    // The first toggle happens in the start call: the alpha goes from 1 to 0 at once, and the next
    // changes follow at 0.5 s and 1.0 s.
    EXPECT_EQ(f.group->alpha, 0.0f);
    f.Seconds(0.45);
    EXPECT_EQ(f.group->alpha, 0.0f);
    f.Seconds(0.1);
    EXPECT_EQ(f.group->alpha, 1.0f);
    f.Seconds(0.5);
    EXPECT_EQ(f.group->alpha, 0.0f);
}

TEST(UIBlinkAnimation, AFractionalAlphaBecomesZeroAtTheFirstToggle) {
    Faded f;
    auto* blink = f.object->AddComponent<UIBlinkAnimation>();
    blink->intervalTime = 0.25f;
    f.group->alpha = 0.4f;
    // The second flag starts from the current state, so 0.4 is kept until the first interval is
    // over. Any alpha that is not zero counts as visible, so that toggle goes to 0 and the next
    // one to 1.
    blink->StartAnimation(false, true);
    EXPECT_FLOAT_EQ(f.group->alpha, 0.4f);
    f.Seconds(0.3);
    EXPECT_EQ(f.group->alpha, 0.0f);
    f.Seconds(0.25);
    EXPECT_EQ(f.group->alpha, 1.0f);
}

TEST(UIAnimationReverser, StartsEveryEntryBackwardsAndSkipsEmptyOnes) {
    Element e;
    UIMoveAnimation* m = e.Move(0.5f);
    auto* rev = eng::GameObject::Create("Reverser")->AddComponent<UIAnimationReverser>();
    // The empty entry comes first, so the move starts only if the loop goes on past it.
    rev->animations = {nullptr, m};
    rev->StartAnimation();
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(110, 20));
    e.Seconds(0.6);
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(10, 20));
}

TEST(UIAnimationReverser, StopRestartsAnEntranceAnimationForwards) {
    Element e;
    // Switched off so that animateOnEnable is set before the activation that has to start the
    // entrance run.
    e.object->SetActive(false);
    UIMoveAnimation* m = e.Move(1.0f);
    m->animateOnEnable = true;
    e.object->SetActive(true);
    auto* rev = eng::GameObject::Create("Reverser")->AddComponent<UIAnimationReverser>();
    rev->animations = {m};
    // Replaces the entrance run with a reverse one from 110, which after half of its second is at
    // 60.
    rev->StartAnimation();
    e.Seconds(0.5);
    EXPECT_NEAR(e.rect->anchoredPosition.x, 60.0f, 4.0f);
    // Stopping does not freeze the element: it returns to the base and the entrance plays again,
    // reaching 10 + 25 = 35 after a quarter of a second.
    rev->StopAnimation();
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(10, 20));
    e.Seconds(0.25);
    EXPECT_NEAR(e.rect->anchoredPosition.x, 35.0f, 4.0f);
    e.Seconds(1);
    EXPECT_EQ(e.rect->anchoredPosition, Vec2(110, 20));
}

}  // namespace
