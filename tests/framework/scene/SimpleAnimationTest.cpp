/*
 * Exercises the move, scale and rotate animations through their shared start, delay, end and
 * restart behaviour, then through what is special to each. Add puts the chosen component on the
 * fixture's object, Start launches it, and stepping the world in frames of 1/60 second makes the
 * expected values exact enough to compute by hand. The rotate component appears as two variants,
 * since it can either spin at a speed or turn to given angles. End actions raise a counter, which
 * shows whether a run finished or was cut off. Runs that should finish are given more time than
 * they need, so late changes would show as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "framework/scene/SimpleRotateAnimation.h"
#include "framework/scene/SimpleScaleAnimation.h"
#include "support/TestSupport.h"

using eng::Vec3;
using fw::SimpleAnimation;
using fw::SimpleMoveAnimation;
using fw::SimpleRotateAnimation;
using fw::SimpleScaleAnimation;

namespace {

constexpr float kTol = 1e-4f;

void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Angle between two rotations in degrees, so that equivalent Euler triples compare equal. Float acos
// near 1 resolves only about 0.04 degrees, hence the tolerance.
constexpr float kAngleTol = 0.1f;
// The dot product is the cosine of half the angle, hence the factor 2, and its absolute value
// treats a quaternion and its negation as equal. Rounding can push it slightly above 1, where acos
// returns NaN, so it is capped first.
float AngleBetween(const eng::Quat& a, const eng::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

class SimpleAnimationTest : public ::testing::Test {
  protected:
    // All members are initialised before this body runs, including those declared below it, so the
    // world and the object already exist when the frame is stepped.
    SimpleAnimationTest() {
        // One frame first, so the frame step the first animated frame sees is the fixed 1/60.
        w.Frames(1);
    }
    testsupport::WorldFixture w;
    eng::GameObject* object = eng::GameObject::Create("Animated");
    int ended = 0;
    eng::Action<> CountEnd() {
        // The action captures the fixture itself, so it must not run after the test has ended.
        return eng::Action<>([this] { ++ended; });
    }
};

// Spin and Turn use the same component. Spin starts it through the common call with a reverse
// flag, Turn through the overload that takes target angles.
enum class Variant { Move, Scale, Spin, Turn };

// Starts the variant's run with the given options; turn runs go to (0, 90, 0).
void Start(SimpleAnimation* a, Variant v, bool reverse, eng::Action<> end) {
    // The cast is unchecked, so Turn may only be passed with a component that Add created for Spin
    // or Turn. The reverse flag has no effect on a turn.
    if (v == Variant::Turn)
        static_cast<SimpleRotateAnimation*>(a)->StartAnimation(Vec3(0, 90, 0), std::move(end));
    else
        a->StartAnimation(reverse, std::move(end));
}

// The amounts are chosen for easy arithmetic: a move of 6 along x is 0.1 per frame over one
// second, a scale step of 1 doubles the size, and 90 degrees per second is 1.5 degrees per frame.
// AnimTime is left at its default, which the zero-time tests rely on.
SimpleAnimation* Add(eng::GameObject* o, Variant v) {
    switch (v) {
        case Variant::Move: {
            auto* m = o->AddComponent<SimpleMoveAnimation>();
            m->DeltaPos = {6, 0, 0};
            return m;
        }
        case Variant::Scale: {
            auto* s = o->AddComponent<SimpleScaleAnimation>();
            s->DeltaScale = {1, 1, 1};
            return s;
        }
        case Variant::Spin:
        case Variant::Turn: {
            auto* r = o->AddComponent<SimpleRotateAnimation>();
            r->RotateSpeeds = {0, 90, 0};
            return r;
        }
    }
    // Reached only for a value outside the enum, as each listed variant returns from the switch.
    return nullptr;
}

class EveryVariant : public SimpleAnimationTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(EveryVariant, StartOnInactiveObjectDoesNothing) {
    SimpleAnimation* a = Add(object, GetParam());
    a->AnimTime = 0.5f;
    object->SetActive(false);
    Start(a, GetParam(), false, CountEnd());
    EXPECT_FALSE(a->Animating);
    // Reactivating shows that the refused start was dropped and not kept for later.
    object->SetActive(true);
    w.Seconds(1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(object->transform()->localPosition(), Vec3(0));
    EXPECT_EQ(object->transform()->localScale(), Vec3(1));
}

TEST_P(EveryVariant, RestartStopsTheRunningRunWithoutItsEndAction) {
    SimpleAnimation* a = Add(object, GetParam());
    a->AnimTime = 1;
    int firstEnded = 0;
    Start(a, GetParam(), false, eng::Action<>([&] { ++firstEnded; }));
    w.Frames(30);
    // Half of the first run is done at this point. Two more seconds cover the second run in full
    // and would also expose a first run that was still going.
    Start(a, GetParam(), false, CountEnd());
    w.Seconds(2);
    EXPECT_EQ(firstEnded, 0);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(a->Animating);
}

TEST_P(EveryVariant, DeactivationStopsTheRunAndLeavesItAnimating) {
    SimpleAnimation* a = Add(object, GetParam());
    a->AnimTime = 1;
    Start(a, GetParam(), false, CountEnd());
    w.Frames(30);
    object->SetActive(false);
    object->SetActive(true);
    w.Seconds(2);
    EXPECT_EQ(ended, 0);
    // The flag stays set after deactivation, so a true value does not prove that a run is in
    // progress. Only finishing is shown to clear it.
    EXPECT_TRUE(a->Animating);
}

INSTANTIATE_TEST_SUITE_P(Animations, EveryVariant,
                         ::testing::Values(Variant::Move, Variant::Scale, Variant::Spin, Variant::Turn));

// Expected transform after an instant run. Spin is not among the cases because with zero time it
// never ends.
struct InstantCase {
    Variant variant;
    Vec3 position, scale, euler;
};

class InstantRun : public SimpleAnimationTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(InstantRun, ZeroTimeWritesTheFinalValueInsideTheStartCall) {
    SimpleAnimation* a = Add(object, GetParam().variant);
    Start(a, GetParam().variant, false, CountEnd());
    // No frame is stepped after the start, so the end action must already have run inside the
    // call.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(a->Animating);
    ExpectVecNear(object->transform()->localPosition(), GetParam().position);
    ExpectVecNear(object->transform()->localScale(), GetParam().scale);
    EXPECT_LT(AngleBetween(object->transform()->localRotation(), eng::EulerToQuat(GetParam().euler)),
              kAngleTol);
}

INSTANTIATE_TEST_SUITE_P(Animations, InstantRun,
                         ::testing::Values(InstantCase{Variant::Move, {6, 0, 0}, {1, 1, 1}, {0, 0, 0}},
                                           InstantCase{Variant::Scale, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}},
                                           InstantCase{Variant::Turn, {0, 0, 0}, {1, 1, 1}, {0, 90, 0}}));

TEST_F(SimpleAnimationTest, SpinWithZeroTimeTurnsForever) {
    auto* r = static_cast<SimpleRotateAnimation*>(Add(object, Variant::Spin));
    r->StartAnimation(false, CountEnd());
    // 1.5 degrees a frame: 1 frame inside the start call, then 58 more.
    w.Frames(58);
    // 59 steps of 1.5 degrees make 88.5.
    EXPECT_NEAR(object->transform()->localEulerAngles().y, 88.5f, 1e-2);
    w.Seconds(10);
    EXPECT_TRUE(r->Animating);
    EXPECT_EQ(ended, 0);
}

TEST_F(SimpleAnimationTest, TimedSpinEndsWhereItsLastFrameLeftIt) {
    auto* r = static_cast<SimpleRotateAnimation*>(Add(object, Variant::Spin));
    r->AnimTime = 0.5f;
    r->StartAnimation(false, CountEnd());
    // Twice the length of the run, so a spin that carried on after its end would pass the expected
    // 45 degrees.
    w.Seconds(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(r->Animating);
    // Frames at curTime 0, 1/60 .. 29/60 each add 1.5 degrees; the frame at 0.5 s adds none.
    EXPECT_NEAR(object->transform()->localEulerAngles().y, 45.0f, 1e-2);
}

TEST_F(SimpleAnimationTest, MoveIsLinearWithoutCurveKeys) {
    auto* m = static_cast<SimpleMoveAnimation*>(Add(object, Variant::Move));
    m->AnimTime = 1;
    m->StartAnimation(false, CountEnd());
    ExpectVecNear(object->transform()->localPosition(), {0, 0, 0});
    w.Frames(15);
    ExpectVecNear(object->transform()->localPosition(), {1.5f, 0, 0});
    w.Frames(15);
    ExpectVecNear(object->transform()->localPosition(), {3, 0, 0});
    // This makes 61 frames for a one-second run. Sixty float steps of 1/60 need not add up to
    // exactly 1, and the extra frame makes sure the end is reached.
    w.Frames(31);
    ExpectVecNear(object->transform()->localPosition(), {6, 0, 0});
    EXPECT_EQ(ended, 1);
}

TEST_F(SimpleAnimationTest, MoveEasesWithItsCurve) {
    auto* m = static_cast<SimpleMoveAnimation*>(Add(object, Variant::Move));
    m->AnimTime = 1;
    m->AnimCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
    m->StartAnimation(false);
    w.Frames(15);
    ExpectVecNear(object->transform()->localPosition(), {6 * m->AnimCurve.Evaluate(0.25f), 0, 0});
    // The check above would also pass if the curve were a straight line. This one requires the
    // position to lag behind the linear 1.5 at a quarter of the time.
    EXPECT_LT(object->transform()->localPosition().x, 1.5f);
}

// With a move of 6 from x = 3, a forward run goes 3 to 9 and a reverse run 9 to 3. MoveToInitPos
// makes the standing position the end of the forward path, so that path becomes -3 to 3 and its
// reverse 3 to -3.
struct MoveCase {
    const char* name;
    bool moveToInitPos, reverse;
    float startX;  // where the object stands when the run starts
    float firstX;  // where the run puts it at once
    float endX;
};

class MoveRun : public SimpleAnimationTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveRun, StartsAndEndsRelativeToWhereItStands) {
    auto* m = static_cast<SimpleMoveAnimation*>(Add(object, Variant::Move));
    m->AnimTime = 1;
    m->MoveToInitPos = GetParam().moveToInitPos;
    object->transform()->SetLocalPosition({GetParam().startX, 0, 0});
    m->StartAnimation(GetParam().reverse);
    EXPECT_NEAR(object->transform()->localPosition().x, GetParam().firstX, kTol);
    w.Seconds(1.1);
    EXPECT_NEAR(object->transform()->localPosition().x, GetParam().endX, kTol);
}

// GoogleTest accepts only letters, digits and underscores in generated test names, and they must
// be unique, so the name fields follow that.
INSTANTIATE_TEST_SUITE_P(Animations, MoveRun,
                         ::testing::Values(MoveCase{"Forward", false, false, 3, 3, 9},
                                           MoveCase{"ForwardToInit", true, false, 3, -3, 3},
                                           MoveCase{"Reverse", false, true, 3, 9, 3},
                                           MoveCase{"ReverseToInit", true, true, 3, 3, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimpleAnimationTest, MoveRestartedHalfwayContinuesFromThere) {
    auto* m = static_cast<SimpleMoveAnimation*>(Add(object, Variant::Move));
    m->AnimTime = 1;
    m->StartAnimation(false);
    w.Frames(30);
    m->StartAnimation(false);
    EXPECT_NEAR(object->transform()->localPosition().x, 3, kTol);
    w.Seconds(1.1);
    // The end is 3 + 6 = 9, not 6, because a restarted move takes its current position as the new
    // start.
    EXPECT_NEAR(object->transform()->localPosition().x, 9, kTol);
}

// A reverse scale run retraces the forward run backwards in time, also with an uneven curve.
TEST_F(SimpleAnimationTest, ReverseScaleRetracesTheForwardPath) {
    auto* s = static_cast<SimpleScaleAnimation*>(Add(object, Variant::Scale));
    s->AnimTime = 1;
    // The middle key makes the curve lopsided, so playing it backwards in time differs from merely
    // swapping the start and end values.
    s->AnimCurve = eng::AnimationCurve({{0, 0, 0, 0}, {0.3f, 0.8f, 1, 1}, {1, 1, 0, 0}});
    s->StartAnimation(false);
    w.Frames(15);
    const float forwardAtQuarter = object->transform()->localScale().x;
    w.Seconds(1.1);
    // The forward run left the scale at 2. It is put back to 1 so that the reverse run starts from
    // the same base and spans 2 to 1.
    object->transform()->SetLocalScale(Vec3(1));
    s->StartAnimation(true);
    ExpectVecNear(object->transform()->localScale(), Vec3(2));
    // 45 frames into the reverse run is 0.75 of its time, which corresponds to 0.25 on the forward
    // path, where the earlier sample was taken.
    w.Frames(45);
    EXPECT_NEAR(object->transform()->localScale().x, forwardAtQuarter, kTol);
    w.Seconds(1.1);
    ExpectVecNear(object->transform()->localScale(), Vec3(1));
}

// Hiding means a scale of 0 during the delay, and it needs a delay above zero. Forward moves,
// forward scales and both spin directions hide, as do turns, while reverse moves and reverse
// scales stay visible. In the frame the delay ends, a reverse scale jumps to its far value of 2.
struct HideCase {
    const char* name;
    Variant variant;
    bool reverse;
    float delay;
    float scaleDuringDelay;
    float scaleOnFirstFrame;  // in the frame the delay ends
};

class HideUntilDelay : public SimpleAnimationTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideUntilDelay, HidesOnlyWhereTheVariantSaysSo) {
    SimpleAnimation* a = Add(object, GetParam().variant);
    a->AnimTime = 1;
    a->DelayTime = GetParam().delay;
    a->HideUntilDelay = true;
    Start(a, GetParam().variant, GetParam().reverse, {});
    EXPECT_NEAR(object->transform()->localScale().y, GetParam().scaleDuringDelay, kTol);
    // A delay of 0.5 s is 30 frames: after 29 it is still running, and the next frame ends it.
    w.Frames(29);
    EXPECT_NEAR(object->transform()->localScale().y, GetParam().scaleDuringDelay, kTol);
    w.Frames(1);
    EXPECT_NEAR(object->transform()->localScale().y, GetParam().scaleOnFirstFrame, kTol);
}

INSTANTIATE_TEST_SUITE_P(Animations, HideUntilDelay,
                         ::testing::Values(HideCase{"MoveForward", Variant::Move, false, 0.5f, 0, 0},
                                           HideCase{"MoveReverse", Variant::Move, true, 0.5f, 1, 1},
                                           HideCase{"MoveNoDelay", Variant::Move, false, 0, 1, 1},
                                           HideCase{"ScaleForward", Variant::Scale, false, 0.5f, 0, 1},
                                           HideCase{"ScaleReverse", Variant::Scale, true, 0.5f, 1, 2},
                                           HideCase{"SpinForward", Variant::Spin, false, 0.5f, 0, 1},
                                           HideCase{"SpinReverse", Variant::Spin, true, 0.5f, 0, 1},
                                           HideCase{"SpinNoDelay", Variant::Spin, false, 0, 1, 1},
                                           HideCase{"Turn", Variant::Turn, false, 0.5f, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TimeBaseCase {
    bool useRealTime;
    float expectedX;
};

class MoveUnderZeroTimeScale : public SimpleAnimationTest,
                               public ::testing::WithParamInterface<TimeBaseCase> {};

TEST_P(MoveUnderZeroTimeScale, OnlyRealTimeRunsProgress) {
    auto* m = static_cast<SimpleMoveAnimation*>(Add(object, Variant::Move));
    m->AnimTime = 1;
    m->DelayTime = 0.25f;
    m->UseRealTime = GetParam().useRealTime;
    // The time scale is global state, so it is set back to 1 at the end. The check in between is
    // non-fatal, which means the reset is reached even when it fails.
    eng::Time::SetTimeScale(0);
    m->StartAnimation(false);
    // 15 frames of delay, then 30 animated frames: half way.
    w.Frames(45);
    EXPECT_NEAR(object->transform()->localPosition().x, GetParam().expectedX, kTol);
    eng::Time::SetTimeScale(1);
}

// Scaled time stands still, so that run never leaves its delay and x stays 0. In real time, half
// of the one-second move gives 3.
INSTANTIATE_TEST_SUITE_P(Animations, MoveUnderZeroTimeScale,
                         ::testing::Values(TimeBaseCase{false, 0}, TimeBaseCase{true, 3}));

// The turn interpolates the numbers: 350 to 10 goes the long way, through 180.
TEST_F(SimpleAnimationTest, TurnInterpolatesAnglesWithoutShortestArc) {
    auto* r = static_cast<SimpleRotateAnimation*>(Add(object, Variant::Turn));
    r->AnimTime = 1;
    // Halfway between the numbers 350 and 10 is 180, whereas the shortest arc would pass through 0
    // at that moment.
    r->Init({0, 350, 0}, {0, 0, 0});
    r->StartAnimation(Vec3(0, 10, 0), CountEnd());
    w.Frames(30);
    EXPECT_LT(AngleBetween(object->transform()->localRotation(), eng::EulerToQuat({0, 180, 0})), kAngleTol);
    w.Seconds(1);
    EXPECT_EQ(ended, 1);
    EXPECT_LT(AngleBetween(object->transform()->localRotation(), eng::EulerToQuat({0, 10, 0})), kAngleTol);
}

TEST_F(SimpleAnimationTest, EveryRotateRunStartsFromInitAngles) {
    object->transform()->SetLocalEulerAngles({0, 30, 0});
    auto* r = static_cast<SimpleRotateAnimation*>(Add(object, Variant::Turn));
    // The component took its initial angles from the object's rotation at the time it was added,
    // so the rotation has to be set before Add. The looser tolerance allows for the conversion
    // between Euler angles and quaternions.
    ExpectVecNear(r->InitAngles(), {0, 30, 0}, 1e-3f);
    r->AnimTime = 1;
    r->StartAnimation(Vec3(0, 90, 0));
    w.Seconds(1.1);
    r->StartAnimation(Vec3(0, 60, 0));
    // The first turn ended at 90, yet the second starts at 30 within the start call. This differs
    // from a move, which continues from where the object stands.
    EXPECT_LT(AngleBetween(object->transform()->localRotation(), eng::EulerToQuat({0, 30, 0})), kAngleTol);
}

TEST_F(SimpleAnimationTest, SpinAndTurnInterruptEachOther) {
    auto* r = static_cast<SimpleRotateAnimation*>(Add(object, Variant::Spin));
    r->AnimTime = 0.5f;
    int spinEnded = 0;
    r->StartAnimation(false, eng::Action<>([&] { ++spinEnded; }));
    w.Frames(10);
    r->StartAnimation(Vec3(0, 90, 0), CountEnd());
    w.Seconds(1);
    // Both kinds of run share one slot in the component, so starting the turn drops the spin
    // without its end action. A spin still running would also push the final angle off 90.
    EXPECT_EQ(spinEnded, 0);
    EXPECT_EQ(ended, 1);
    EXPECT_LT(AngleBetween(object->transform()->localRotation(), eng::EulerToQuat({0, 90, 0})), kAngleTol);
}

TEST_F(SimpleAnimationTest, AnimateOnEnableStartsAFreshForwardRunFromWhereItWasLeft) {
    auto* m = object->AddComponent<SimpleMoveAnimation>();
    m->DeltaPos = {6, 0, 0};
    m->AnimTime = 1;
    m->AnimateOnEnable = true;
    // The component was added to an active object before AnimateOnEnable was set, so switching the
    // object off and on is what starts the first run.
    object->SetActive(false);
    object->SetActive(true);
    w.Frames(30);
    object->SetActive(false);
    object->SetActive(true);
    // Deactivation stops the first run halfway at 3, and enabling begins a new full move from
    // there, which ends at 9.
    EXPECT_NEAR(object->transform()->localPosition().x, 3, kTol);
    w.Seconds(1.1);
    EXPECT_NEAR(object->transform()->localPosition().x, 9, kTol);
    EXPECT_FALSE(m->Animating);
}

TEST_F(SimpleAnimationTest, SceneDataSetsTheSerializedFields) {
    // In nlohmann's brace syntax a list of pairs that each begin with a string becomes an object,
    // and other lists become arrays. That is why the curve keys stay an array of number pairs
    // while the component entries turn into objects.
    auto asset = eng::TemplateAsset::FromData(
        {{"name", "Mover"},
         {"components",
          {{{"type", "SimpleMoveAnimation"},
            {"AnimateOnEnable", false},
            {"AnimTime", 2.5},
            {"DelayTime", 0.5},
            {"UseRealTime", true},
            {"HideUntilDelay", true},
            {"MoveToInitPos", true},
            {"DeltaPos", {1, 2, 3}},
            {"AnimCurve", {{0, 0}, {1, 1}}}},
           {{"type", "SimpleScaleAnimation"}, {"ScaleToInitScale", true}, {"DeltaScale", {0.5, 0.5, 0.5}}},
           {{"type", "SimpleRotateAnimation"}, {"RotateSpeeds", {0, 45, 0}}}}}});
    eng::GameObject* o = eng::Instantiate(*asset);
    ASSERT_NE(o, nullptr);
    auto* m = o->GetComponent<SimpleMoveAnimation>();
    auto* s = o->GetComponent<SimpleScaleAnimation>();
    auto* r = o->GetComponent<SimpleRotateAnimation>();
    // Stops the test here if a component was not created, because the lines below dereference all
    // three pointers.
    ASSERT_TRUE(m && s && r);
    EXPECT_FLOAT_EQ(m->AnimTime, 2.5f);
    EXPECT_FLOAT_EQ(m->DelayTime, 0.5f);
    EXPECT_TRUE(m->UseRealTime && m->HideUntilDelay && m->MoveToInitPos);
    EXPECT_EQ(m->DeltaPos, Vec3(1, 2, 3));
    EXPECT_EQ(m->AnimCurve.length(), 2);
    EXPECT_TRUE(s->ScaleToInitScale);
    EXPECT_EQ(s->DeltaScale, Vec3(0.5f));
    EXPECT_EQ(r->RotateSpeeds, Vec3(0, 45, 0));
}

}  // namespace
