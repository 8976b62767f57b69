#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "framework/scene/ChasingCameraUnit.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "game/StageScene.h"
#include "game/stage/World.h"

using namespace stagetest;
using eng::Transform;
using fw::ChasingCameraUnit;

namespace {

StageOptions WithRig() {
    StageOptions o;
    o.withRig = true;
    return o;
}

/// The view values a preset of the stage's rig holds.
struct View {
    float height, length;
    Vec3 angles, offset;
};
const View kInit{1, 3, {20, 0, 0}, {0, 0, 0}};
const View kReady{0.5f, 2.5f, {60, 0, 0}, {0, 0, 0}};
const View kFocus{0, 2, {90, 0, 0}, {0, 0, 0}};
const View kWin{1.5f, 4, {10, 30, 0}, {0, 0, 0}};
const View kLose{1.2f, 3.5f, {15, -30, 0}, {0.1f, 0, 0}};

class WorldTest : public ::testing::Test {
  protected:
    WorldTest() : s(WithRig()) {}
    void SetUp() override {
        ASSERT_TRUE(s.loaded);
        s.Frames(1);
        stage = s.stage();
        ASSERT_NE(stage, nullptr);
        rig = s.Get<ChasingCameraUnit>("CameraRig");
        ASSERT_NE(rig, nullptr);
        player = s.Get<game::Actor>("Player");
        stage->ResetRound();
        s.Frames(1);
    }
    void ExpectView(const View& v, float tolerance = 1e-5f) {
        EXPECT_NEAR(rig->Height(), v.height, tolerance);
        EXPECT_NEAR(rig->Length(), v.length, tolerance);
        EXPECT_LT(glm::distance(rig->Angles(), v.angles), tolerance * 10);
        EXPECT_LT(glm::distance(rig->Offset(), v.offset), tolerance);
    }
    Vec3 RigPos() const { return rig->transform()->position(); }
    std::string State(const char* actor) const {
        return s.Get<game::Actor>(actor)->animator()->GetCurrentStateName();
    }

    StageFixture s;
    game::World* stage = nullptr;
    ChasingCameraUnit* rig = nullptr;
    game::Actor* player = nullptr;
};

TEST_F(WorldTest, FindsTheRigsCameraAndMoveAnimation) {
    ASSERT_NE(stage->unitCamera(), nullptr);
    EXPECT_EQ(stage->unitCamera()->gameObject(), s.Find("CameraRig/Pivot/Main Camera"));
}

TEST_F(WorldTest, ResetRoundPutsEverythingBack) {
    rig->transform()->SetPosition({2, 3, 4});
    rig->ChangeValueWithAnim(std::string("Win"), 1.0f);
    s.Find("VictoryEffect")->SetActive(true);
    player->transform()->SetLocalPosition({5, 0, 5});
    s.focus()->SelectShape(0);
    stage->ResetRound();
    EXPECT_EQ(RigPos(), Vec3(0));
    ExpectView(kInit);
    s.Seconds(1.2);
    ExpectView(kInit);  // the glide was stopped, not just overwritten once
    EXPECT_FALSE(s.Find("VictoryEffect")->activeSelf());
    EXPECT_EQ(player->transform()->localPosition(), Vec3(0, 0, 0.4f));
    EXPECT_EQ(s.candy()->model(), nullptr);
    EXPECT_FALSE(s.candy()->gameObject()->activeSelf());
}

TEST_F(WorldTest, ReadyToStartFliesToTheCandyAndGlidesToTheReadyViewFromThirtyPercent) {
    int arrived = 0;
    const Vec3 cameraBefore = stage->unitCamera()->transform()->position();
    const Vec3 focusPoint = s.T("FocusPoint")->position();
    stage->ReadyToStart(eng::Action<>([&] { ++arrived; }));
    // The rig stands where the camera was, with no height or length left between them.
    EXPECT_LT(glm::distance(RigPos(), cameraBefore), 1e-5f);
    EXPECT_EQ(rig->Height(), 0.0f);
    EXPECT_EQ(rig->Length(), 0.0f);
    auto* move = s.Get<fw::SimpleMoveAnimation>("CameraRig");
    EXPECT_LT(glm::distance(move->DeltaPos, focusPoint - cameraBefore), 1e-5f);

    // In frames of 1/60 s: the flight is 60 frames, its ready step comes with frame 18.
    s.Frames(16);
    EXPECT_EQ(rig->Height(), 0.0f) << "the glide waits for 30 % of the flight";
    EXPECT_TRUE(player->animator()->enabled());
    EXPECT_EQ(s.T("Player/Body")->localPosition(), Vec3(0));
    s.Frames(4);
    EXPECT_GT(rig->Height(), 0.0f);
    EXPECT_FALSE(player->animator()->enabled());
    EXPECT_EQ(s.T("Player/Body")->localPosition(), FocusPose()[0]) << "pricking pose applied";
    EXPECT_EQ(s.T("Player/Body/LeftArm")->localPosition(), FocusPose()[1]);
    // Half way through the 0.7 s glide (frame 18 + 21), half way from the start values to the preset.
    s.Frames(19);
    EXPECT_NEAR(rig->Height(), kReady.height * 0.5f, 0.03f);
    EXPECT_NEAR(rig->Length(), kReady.length * 0.5f, 0.1f);
    EXPECT_NEAR(rig->Angles().x, (kInit.angles.x + kReady.angles.x) * 0.5f, 1.5f);
    s.Frames(18);  // frame 57
    EXPECT_EQ(arrived, 0);
    EXPECT_LT(rig->Height(), kReady.height);
    ASSERT_TRUE(s.RunUntil([&] { return arrived > 0; }, 6));
    // Glide and flight end together.
    ExpectView(kReady, 0.03f);
    EXPECT_LT(glm::distance(RigPos(), focusPoint), 1e-4f);
    s.Seconds(1.0);
    EXPECT_EQ(arrived, 1);
    ExpectView(kReady);
}

TEST_F(WorldTest, ReadyToStartWithoutAnEndActionOnlyFlies) {
    eng::LogCapture log;
    stage->ReadyToStart({});
    s.Seconds(1.2);
    EXPECT_LT(glm::distance(RigPos(), s.T("FocusPoint")->position()), 1e-4f);
    ExpectView(kReady);
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, ""));
}

TEST_F(WorldTest, WithoutAFocusPointTheFlightEndsWhereTheFocusViewPutsTheCamera) {
    stage->focusPoint = nullptr;
    bool arrived = false;
    stage->ReadyToStart(eng::Action<>([&] { arrived = true; }));
    s.Seconds(1.2);
    EXPECT_TRUE(arrived);
    // Straight down from the preset's length over the candy.
    EXPECT_LT(glm::distance(RigPos(), kCandyPos + Vec3(0, kFocus.length, 0)), 1e-4f);
}

TEST_F(WorldTest, StartPlayPutsTheRigOnTheCandyInTheFocusView) {
    stage->ReadyToStart({});
    s.Seconds(1.1);
    stage->StartPlay();
    EXPECT_LT(glm::distance(RigPos(), s.focus()->transform()->position()), 1e-5f);
    ExpectView(kFocus);
    EXPECT_TRUE(player->animator()->enabled());
    // The view looks straight down at the candy from the preset's length.
    s.Frames(1);
    const Vec3 cam = stage->unitCamera()->transform()->position();
    EXPECT_LT(glm::distance(cam, kCandyPos + Vec3(0, 2, 0)), 1e-4f);
    EXPECT_LT(glm::distance(stage->unitCamera()->transform()->forward(), Vec3(0, -1, 0)), 1e-4f);
}

TEST_F(WorldTest, WinShowsTheTableauWithThePlayerHoldingTheShape) {
    s.focus()->SelectShape(0);
    Transform* shape = s.candy()->shapePiece();
    ASSERT_NE(shape, nullptr);
    rig->transform()->SetPosition({1, 2, 3});
    stage->Win();
    EXPECT_EQ(RigPos(), Vec3(0));
    ExpectView(kWin);
    EXPECT_EQ(shape->parent(), s.T("Player/Body/RightArm/RightHand/Grab"));
    EXPECT_TRUE(s.Find("VictoryEffect")->activeSelf());
    s.Frames(1);
    for (const char* actor : {"Player", "Worker1", "Worker2"}) EXPECT_EQ(State(actor), "Dance") << actor;
    stage->ResetRound();
    EXPECT_FALSE(s.Find("VictoryEffect")->activeSelf());
}

TEST_F(WorldTest, WinLaysTheOuterPiecesBackBesideTheirPlaceWhereverTheHandsTookThem) {
    s.focus()->SelectShape(0);
    game::Dalgona* candy = s.candy();
    Transform* model = candy->model()->transform();
    Transform* left = candy->leftPiece();
    Transform* right = candy->rightPiece();
    ASSERT_TRUE(left && right);
    const Vec3 leftScale = left->localScale(), rightScale = right->localScale();
    // As the pricking controller does on a win: each hand takes its piece and turns away with it.
    Transform* leftHand = s.T("Player/Body/LeftArm/LeftHand");
    Transform* rightHand = s.T("Player/Body/RightArm/RightHand");
    leftHand->SetLocalScale(Vec3(0.5f));
    left->SetParent(leftHand, true);
    right->SetParent(rightHand, true);
    leftHand->SetRotation(eng::EulerToQuat({0, 0, 20}));
    leftHand->SetPosition(leftHand->position() + Vec3(0.5f, 0.2f, 0));
    rightHand->SetRotation(eng::EulerToQuat({0, 0, -20}));
    stage->Win();
    // The test models' pieces are centred cubes, so each goes to the side the generated models put
    // it on: the left piece at +x, the right one at -x.
    const struct {
        Transform* piece;
        Vec3 scale;
        float side;
    } pieces[] = {{left, leftScale, 1}, {right, rightScale, -1}};
    for (const auto& p : pieces) {
        EXPECT_EQ(p.piece->parent(), model);
        EXPECT_EQ(p.piece->localPosition(), Vec3(p.side * candy->outerPieceGap, 0, 0));
        EXPECT_GT(std::abs(glm::dot(p.piece->localRotation(), eng::Quat(1, 0, 0, 0))), 1 - 1e-6f);
        EXPECT_EQ(p.piece->localScale(), p.scale);
    }
    EXPECT_EQ(candy->shapePiece()->parent(), s.T("Player/Body/RightArm/RightHand/Grab"));
}

/// Whether an actor's forward points at a place, seen from above.
bool Faces(Transform* actor, const Vec3& place) {
    Vec3 to = place - actor->position();
    to.y = 0;
    return glm::dot(glm::normalize(to), actor->forward()) > 0.9999f;
}

TEST_F(WorldTest, LoseTurnsThePlayerAndTheGuardAndTheGuardAttacks) {
    rig->transform()->SetPosition({1, 2, 3});
    stage->Lose();
    EXPECT_EQ(RigPos(), Vec3(0));
    ExpectView(kLose);
    Transform* guard = s.T("Worker2");
    EXPECT_EQ(guard->position(), Vec3(1.5f, 0, -1)) << "a portrait screen without places of its own";
    EXPECT_TRUE(Faces(player->transform(), guard->position()));
    EXPECT_TRUE(Faces(guard, player->transform()->position()));
    s.Frames(1);
    EXPECT_EQ(State("Worker2"), "Attack");
    EXPECT_EQ(State("Worker1"), "Idle");
    EXPECT_EQ(State("Player"), "Idle");
}

// A narrow screen stands the workers at the tableau's places of their own for the outcome, turned to
// the player (the attacker and the player to each other); a wide one, and the next round, keep the
// authored places.
TEST_F(WorldTest, OnANarrowScreenTheWorkersStandAtTheTableausOwnPlaces) {
    const Vec3 authored[] = {s.T("Worker1")->position(), s.T("Worker2")->position()};
    stage->narrowWinPlaces = {{-0.5f, 0, 1.2f}, {0.5f, 0, 1.2f}};
    stage->narrowLosePlaces = {{-0.4f, 0, 1.5f}, {1.2f, 0, 0.6f}};
    // Each outcome has its own bound: one screen may be narrow for the win and wide for the loss.
    const struct {
        bool won;
        float wideAspect, wideWinAspect;  // the fixture's screen is 1080x1920
        bool moved;
    } cases[] = {{true, 1.2f, 1.2f, true},   {false, 1.2f, 1.2f, true}, {true, 0.5f, 0.5f, false},
                 {false, 0.5f, 0.5f, false}, {true, 0.5f, 1.2f, true},  {false, 0.5f, 1.2f, false},
                 {true, 1.2f, 0.5f, false},  {false, 1.2f, 0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.won ? "win" : "lose") + (c.moved ? " narrow" : " wide"));
        stage->wideAspect = c.wideAspect;
        stage->wideWinAspect = c.wideWinAspect;
        c.won ? stage->Win() : stage->Lose();
        const auto& places = c.won ? stage->narrowWinPlaces : stage->narrowLosePlaces;
        for (int i = 0; i < 2; ++i) {
            Transform* w = s.T(i == 0 ? "Worker1" : "Worker2");
            EXPECT_LT(glm::distance(w->position(), c.moved ? places[size_t(i)] : authored[i]), 1e-5f) << i;
            if (c.moved && (c.won || i == 1)) EXPECT_TRUE(Faces(w, player->transform()->position())) << i;
        }
        if (!c.won) EXPECT_TRUE(Faces(player->transform(), s.T("Worker2")->position()));
        stage->ResetRound();
        s.Frames(1);
        for (int i = 0; i < 2; ++i)
            EXPECT_LT(glm::distance(s.T(i == 0 ? "Worker1" : "Worker2")->position(), authored[i]), 1e-5f);
    }
}

TEST_F(WorldTest, ThePlayerDiesOneSecondAfterTheLoss) {
    stage->Lose();
    s.Seconds(0.95);
    EXPECT_EQ(State("Player"), "Idle");
    s.Seconds(0.1);
    EXPECT_EQ(State("Player"), "Death");
    s.Seconds(0.25);
    EXPECT_NE(player->bloodEffect(), nullptr);
}

TEST_F(WorldTest, AResetWithinTheSecondCancelsTheDeath) {
    stage->Lose();
    s.Seconds(0.5);
    stage->ResetRound();
    s.Seconds(1.5);
    EXPECT_EQ(State("Player"), "Idle");
    EXPECT_EQ(player->bloodEffect(), nullptr);
}

TEST_F(WorldTest, AResetCancelsAPendingReadyStep) {
    int arrived = 0;
    stage->ReadyToStart(eng::Action<>([&] { ++arrived; }));
    s.Seconds(0.1);
    stage->ResetRound();
    s.Seconds(1.2);
    // The flight runs on the rig's own animation and goes on; the stage's delayed step does not.
    ExpectView(kInit);
    EXPECT_TRUE(player->animator()->enabled());
    EXPECT_EQ(arrived, 1);
}

TEST(WorldSetupTest, WithoutARigTheReadySequenceSaysSoAndGoesStraightToPlay) {
    StageFixture s;  // the stage without a rig: its World has no fields set
    ASSERT_TRUE(s.loaded);
    auto* stage = s.Find("Focus")->transform()->parent()->gameObject()->AddComponent<game::World>();
    eng::LogCapture log;
    int arrived = 0;
    stage->ReadyToStart(eng::Action<>([&] { ++arrived; }));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "World"));
    EXPECT_EQ(arrived, 1);
    stage->ResetRound();
    stage->StartPlay();
    stage->Win();
    stage->Lose();
    s.Seconds(1.5);
}

}  // namespace
