/*
 * These tests drive a needle component built from JSON and check its two motions: the repeating
 * stroke of its tip and the glide of the whole object to a target. The fixture instantiates the
 * needle in a test world and counts strokes through PrickAction; a test then gives an order, steps
 * the world by frames or seconds, and compares positions and counts. Time moves only through those
 * steps, at 60 frames a second, so 6 frames are the 0.1 s of half a stroke and 30 are a glide. One
 * test outside the fixture loads the game's own needle template instead and measures its taps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "game/pricking/Needle.h"
#include "support/TestSupport.h"

using eng::Json;
using eng::Vec3;
using game::Needle;

namespace {

/// A needle at the origin whose tip (child 0) strokes 0.1 s up and 0.1 s down.
Json NeedleData(bool active = true, bool withTip = true) {
    // The needle's own AnimTime of 0.3 differs from the half second a glide takes, so a glide
    // timed by it would end too early for the check at 0.45 s.
    Json data = {{"name", "Needle"},
                 {"active", active},
                 {"transform", {{"position", {0.5, 1, 0}}}},
                 {"components",
                  Json::array({{{"type", "Needle"}}, {{"type", "SimpleMoveAnimation"}, {"AnimTime", 0.3}}})}};
    // The tip is looked up as a child, so leaving the children out gives a needle that has nothing
    // to stroke with.
    if (withTip)
        data["children"] = Json::array(
            {{{"name", "Tip"},
              {"components", Json::array({{{"type", "SimpleMoveAnimation"}, {"AnimTime", 0.1}}})}}});
    return data;
}

class NeedleTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can use object,
    // needle and the tip without checking them again.
    void SetUp() override {
        object = eng::Instantiate(*eng::TemplateAsset::FromData(NeedleData()));
        ASSERT_NE(object, nullptr);
        needle = object->GetComponent<Needle>();
        ASSERT_NE(needle, nullptr);
        ASSERT_NE(needle->Tip(), nullptr);
        needle->PrickAction += [this] { ++strokes; };
    }
    Vec3 Pos() const { return needle->transform()->position(); }
    // The action holds a reference to n, so the counter must outlive every frame in which the
    // glide may still call it.
    eng::Action<> Count(int& n) {
        return eng::Action<>([&n] { ++n; });
    }

    // Declared first, so the world exists before SetUp instantiates anything into it and is
    // destroyed after the other members.
    testsupport::WorldFixture w;
    eng::GameObject* object = nullptr;
    Needle* needle = nullptr;
    int strokes = 0;
};

// ---- strokes ---------------------------------------------------------------------------------

TEST_F(NeedleTest, StartPrickEveryFrameKeepsOneStrokeLoopRunning) {
    // The pricking controller calls it every frame the needle is over the outline.
    for (int i = 0; i < 63; ++i) {
        // 63 frames are 1.05 s, room for five strokes of 0.2 s. If each call restarted the stroke
        // none would finish, and if each call added a loop the count would pass 5; the lower bound
        // of 4 allows for frame rounding.
        needle->StartPrick();
        w.Frames(1);
    }
    EXPECT_TRUE(needle->Pricking());
    EXPECT_GE(strokes, 4);
    EXPECT_LE(strokes, 5);
}

TEST_F(NeedleTest, TheStrokeLiftsTheTipAndBringsItBack) {
    needle->StartPrick();
    w.Seconds(0.1);
    // The tolerance is about one frame of movement: 0.1 over 6 frames is roughly 0.017 a frame.
    EXPECT_NEAR(needle->Tip()->localPosition().y, 0.1f, 0.02f);
    w.Seconds(0.1);
    EXPECT_NEAR(needle->Tip()->localPosition().y, 0.0f, 0.02f);
    EXPECT_EQ(strokes, 1);
}

class NeedleStopTest : public NeedleTest, public ::testing::WithParamInterface<int> {};

TEST_P(NeedleStopTest, StopPrickPutsTheTipAtRestWhateverThePhase) {
    needle->StartPrick();
    w.Frames(GetParam());
    // Taken before StopPrick, so a stop that counted the broken-off stroke as finished would fail
    // too.
    const int before = strokes;
    needle->StopPrick();
    EXPECT_FALSE(needle->Pricking());
    EXPECT_EQ(needle->Tip()->localPosition(), Vec3(0));
    w.Seconds(0.5);
    EXPECT_EQ(needle->Tip()->localPosition(), Vec3(0)) << "the tip animation still ran";
    EXPECT_EQ(strokes, before);
}

// With about 12 frames to a stroke, these stop it on the rise (1, 3), near the top (6), on the way
// down (9), and in the second and third strokes (13, 17, 25).
INSTANTIATE_TEST_SUITE_P(FramesIntoTheStroke, NeedleStopTest, ::testing::Values(1, 3, 6, 9, 13, 17, 25));

// Covers a needle that never pricked and one already stopped: in both, a stop that reset the tip
// unconditionally would wipe out the offset set by hand.
TEST_F(NeedleTest, StopPrickWhileNotPrickingLeavesTheTipAlone) {
    needle->Tip()->SetLocalPosition({0.02f, 0.05f, 0});
    needle->StopPrick();
    EXPECT_EQ(needle->Tip()->localPosition(), Vec3(0.02f, 0.05f, 0));
    needle->StartPrick();
    w.Frames(3);
    needle->StopPrick();
    needle->Tip()->SetLocalPosition({0, 0.03f, 0});
    needle->StopPrick();
    EXPECT_EQ(needle->Tip()->localPosition(), Vec3(0, 0.03f, 0));
}

TEST_F(NeedleTest, StartAfterStopBeginsAFreshStroke) {
    needle->StartPrick();
    // 0.15 s is half way down. A stroke resumed from there would be only about half way up its
    // next rise 0.1 s later, well outside the tolerance around the top.
    w.Seconds(0.15);
    needle->StopPrick();
    needle->StartPrick();
    EXPECT_TRUE(needle->Pricking());
    w.Seconds(0.1);
    EXPECT_NEAR(needle->Tip()->localPosition().y, 0.1f, 0.02f);
}

// The game's own needle: on the candy its strokes are taps a few millimetres deep that never lift
// the point off the candy, and a tap is over in about a tenth of a second.
TEST(GameNeedleTest, TapsAFewMillimetresIntoTheCandyAndBack) {
    testsupport::WorldFixture w;
    std::string error;
    auto asset = eng::Assets::Load<eng::TemplateAsset>("templates/stage/Needle.json", &error);
    ASSERT_TRUE(asset) << error;
    eng::GameObject* object = eng::Instantiate(*asset);
    ASSERT_NE(object, nullptr);
    Needle* needle = object->GetComponent<Needle>();
    ASSERT_NE(needle, nullptr);
    ASSERT_NE(needle->Tip(), nullptr);
    int taps = 0;
    needle->PrickAction += [&taps] { ++taps; };
    needle->StartPrick();
    float lowest = 0, highest = 0;
    int framesToFirstTap = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        w.Frames(1);
        const Vec3 tip = needle->Tip()->localPosition();
        lowest = std::min(lowest, tip.y);
        highest = std::max(highest, tip.y);
        EXPECT_NEAR(tip.x, 0, 1e-6f);
        EXPECT_NEAR(tip.z, 0, 1e-6f);
        // Frames count from 1, so 0 means no tap has been seen yet and only the first tap is
        // measured.
        if (taps > 0 && framesToFirstTap == 0) {
            framesToFirstTap = frame;
            EXPECT_NEAR(tip.y, 0, 1e-4f) << "a tap ends with the point back on the candy";
        }
    }
    EXPECT_LE(highest, 1e-6f) << "the point lifts off the candy";
    EXPECT_LE(lowest, -0.002f);
    EXPECT_GE(lowest, -0.008f);
    EXPECT_GE(framesToFirstTap, 4);
    EXPECT_LE(framesToFirstTap, 9);  // at 60 frames a second
    // Follows from the slowest tap allowed above: 60 frames at 9 a tap hold six whole taps.
    EXPECT_GE(taps, 6);
}

// ---- glides ----------------------------------------------------------------------------------

TEST_F(NeedleTest, GlideTakesHalfASecondAndCallsBackEveryFrame) {
    int updates = 0, ends = 0;
    const Vec3 start = Pos(), target(0.5f, 0.2f, 1.0f);
    needle->MoveTo(target, Count(updates), Count(ends));
    EXPECT_EQ(updates, 1) << "the first step runs inside MoveTo";
    EXPECT_EQ(Pos(), start);
    w.Seconds(0.45);
    EXPECT_EQ(ends, 0);
    w.Seconds(0.1);
    EXPECT_EQ(ends, 1);
    // One call inside MoveTo plus one for each of about 30 frames gives 31, with one either way
    // for rounding.
    EXPECT_GE(updates, 30);
    EXPECT_LE(updates, 32);
    EXPECT_LT(glm::distance(Pos(), target), 0.05f * glm::distance(start, target));
    const Vec3 settled = Pos();
    w.Seconds(0.5);
    EXPECT_EQ(Pos(), settled);
    EXPECT_EQ(ends, 1);
}

TEST_F(NeedleTest, GlideEasesWithTheMoveAnimationsCurveAsItWasAtTheStart) {
    auto* anim = object->GetComponent<fw::SimpleMoveAnimation>();
    anim->AnimCurve = eng::AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}});  // slow start
    const float expected = anim->AnimCurve.Evaluate(0.5f);
    // A guard on the test itself: a curve passing near 0.5 here could not be told from plain
    // linear motion.
    ASSERT_LT(expected, 0.4f);
    const Vec3 start = Pos(), target(-0.5f, 1.0f, 0);
    needle->MoveTo(target, {}, {});
    // Swapped after the glide has begun, so the check below passes only if MoveTo's curve was kept
    // for the whole glide.
    anim->AnimCurve = eng::AnimationCurve();
    w.Frames(15);  // 0.25 s: half way in time
    // Projecting the distance covered onto the path gives the fraction travelled, 0 at the start
    // and 1 at the target.
    const float progress = glm::dot(Pos() - start, target - start) / glm::dot(target - start, target - start);
    EXPECT_NEAR(progress, expected, 1e-3f);
}

// A replaced glide never calls its end action, and the new one gets its full half second: not done
// after 0.4 s, done after 0.55 s.
TEST_F(NeedleTest, MoveToDuringAGlideStartsAgainFromWhereTheNeedleIs) {
    int firstEnds = 0, secondEnds = 0;
    needle->MoveTo({0.5f, 1, 2}, {}, Count(firstEnds));
    w.Seconds(0.25);
    const Vec3 reached = Pos();
    needle->MoveTo({-1.5f, 1, 0}, {}, Count(secondEnds));
    EXPECT_EQ(Pos(), reached);
    w.Seconds(0.4);  // the first glide would have ended by now
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondEnds, 0);
    w.Seconds(0.15);
    EXPECT_EQ(secondEnds, 1);
    w.Seconds(1.0);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_LT(glm::distance(Pos(), Vec3(-1.5f, 1, 0)), 0.1f);
}

TEST_F(NeedleTest, MovingTheTargetBendsTheGlideWithoutRestartingIt) {
    // Starting from the origin makes each coordinate equal to the progress along its axis, so x
    // must fall to 0 as soon as the target has no x.
    object->transform()->SetPosition(Vec3(0));
    int ends = 0;
    needle->MoveTo({1, 0, 0}, {}, Count(ends));
    w.Seconds(0.2);
    ASSERT_GT(Pos().x, 0.2f);
    needle->targetPos = {0, 0, 1};
    w.Frames(1);
    // Still on the way from the start: now along the new direction, with the progress so far.
    EXPECT_NEAR(Pos().x, 0.0f, 1e-6f);
    // A glide restarted by the new target would be only one frame along, with z still close to 0.
    EXPECT_GT(Pos().z, 0.4f);
    w.Seconds(0.32);  // 0.54 s after MoveTo
    EXPECT_EQ(ends, 1) << "the timing did not restart";
    EXPECT_LT(glm::distance(Pos(), Vec3(0, 0, 1)), 0.05f);
}

TEST_F(NeedleTest, AGlideStartedByAnEndActionCanStillBeReplaced) {
    // The pricking controller may call MoveTo from inside the end action of the previous glide.
    int secondEnds = 0, thirdEnds = 0;
    // The first glide ends at 0.5 s and starts the second from its own end action, so the third
    // call at 0.55 s meets a second glide 0.05 s old. The needle must still know that glide as the
    // running one, or it would go on beside the third and call its end action.
    eng::Action<> startSecond([&] { needle->MoveTo({0, 1, 2}, {}, Count(secondEnds)); });
    needle->MoveTo({0, 1, 1}, {}, startSecond);
    w.Seconds(0.55);
    needle->MoveTo({2, 1, 0}, {}, Count(thirdEnds));
    w.Seconds(1.0);
    EXPECT_EQ(secondEnds, 0);
    EXPECT_EQ(thirdEnds, 1);
    EXPECT_LT(glm::distance(Pos(), Vec3(2, 1, 0)), 0.1f);
}

TEST_F(NeedleTest, DeactivatingStopsTheGlideAndTheStrokes) {
    int ends = 0;
    needle->StartPrick();
    needle->MoveTo({3, 0, 0}, {}, Count(ends));
    w.Frames(3);
    object->SetActive(false);
    // No frame passes between the two calls, so neither motion may survive even a momentary
    // deactivation. The second that follows is longer than a glide and several strokes.
    object->SetActive(true);
    const Vec3 p = Pos();
    w.Seconds(1.0);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(strokes, 0);
    EXPECT_EQ(Pos(), p);
}

// ---- reset -----------------------------------------------------------------------------------

TEST_F(NeedleTest, ResetRoundRestoresThePoseAndTheEntranceSettings) {
    auto* anim = object->GetComponent<fw::SimpleMoveAnimation>();
    needle->StartPrick();
    needle->MoveTo({3, 3, 3}, {}, {});
    w.Seconds(0.3);
    needle->ResetRound();
    EXPECT_FALSE(needle->Pricking());
    EXPECT_EQ(object->transform()->localPosition(), Vec3(0.5f, 1, 0));
    // The JSON sets neither of these entrance values, so they come from code rather than from the
    // authored data.
    EXPECT_TRUE(anim->MoveToInitPos);
    EXPECT_EQ(anim->DeltaPos, Vec3(5, 0, 0));
}

TEST_F(NeedleTest, ANeedleAuthoredHiddenCanBeResetAndLaterUsed) {
    eng::GameObject* hidden = eng::Instantiate(*eng::TemplateAsset::FromData(NeedleData(false)));
    ASSERT_NE(hidden, nullptr);
    auto* n = hidden->GetComponent<Needle>();
    // The reset comes before the object has ever been active, so it must find the authored
    // position without relying on anything done at activation.
    n->ResetRound();
    EXPECT_EQ(hidden->transform()->localPosition(), Vec3(0.5f, 1, 0));
    EXPECT_EQ(hidden->GetComponent<fw::SimpleMoveAnimation>()->DeltaPos, Vec3(5, 0, 0));
    hidden->SetActive(true);
    int ends = 0;
    n->MoveTo({0, 0, 0}, {}, Count(ends));
    w.Seconds(0.6);
    EXPECT_EQ(ends, 1);
    EXPECT_LT(glm::length(hidden->transform()->position()), 0.1f);
}

TEST_F(NeedleTest, ANeedleWithoutATipSaysSoAndStillGlides) {
    // The capture must exist before Instantiate, because the warning is expected by the time that
    // call returns.
    eng::LogCapture log;
    eng::GameObject* bare = eng::Instantiate(*eng::TemplateAsset::FromData(NeedleData(true, false)));
    auto* n = bare->GetComponent<Needle>();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Needle"));
    n->StartPrick();
    w.Frames(30);
    n->StopPrick();
    int ends = 0;
    n->MoveTo({0, 0, 0}, {}, Count(ends));
    w.Seconds(0.6);
    EXPECT_EQ(ends, 1);
}

}  // namespace
