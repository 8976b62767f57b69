#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/StageScene.h"
#include "game/pricking/Focus.h"

using namespace stagetest;
using eng::GameObject;
using eng::Transform;

namespace {

/// A stage with the candy loaded and counters on every event of the pricking controller.
class FocusTest : public ::testing::Test {
  protected:
    explicit FocusTest(StageOptions options = {}) : s(std::move(options)) {}

    void SetUp() override {
        ASSERT_TRUE(s.loaded);
        s.Frames(1);
        f = s.focus();
        ASSERT_NE(f, nullptr);
        f->PrickStartAction += [this] { ++prickStarts; };
        f->FirstPrickAction += [this] { ++firstPricks; };
        f->ProgressAction += [this](float v) { progress.push_back(v); };
        f->WinAction += [this] { ++wins; };
        f->LoseAction += [this] { ++losses; };
        f->ResetRound();
    }

    /// Shows the candy without waiting for the arm and needle: enough for the prick rule.
    void Select(int shape = 0) {
        f->SelectShape(shape);
        ASSERT_EQ(f->PathPoints().size(), s.opts.shapes[size_t(shape)].size())
            << "the candy's outline did not reach the pricking controller";
    }
    /// Shows the candy and runs the entrance until pricking starts.
    void EnterPricking() {
        Select();
        ASSERT_TRUE(s.RunUntil([&] { return prickStarts > 0; }, 240));
    }

    int SegmentCount() const { return int(f->PathPoints().size()); }
    int CoveredCells() const {
        int n = 0;
        for (int i = 0; i < SegmentCount(); ++i)
            for (int k = 0; k < 10; ++k) n += f->IsCellPricked(i, k) ? 1 : 0;
        return n;
    }
    /// Pricks inside every cell once (away from the corners' point radius where the cell allows).
    void CoverCells(int count) {
        int done = 0;
        for (int i = 0; i < SegmentCount() && done < count; ++i)
            for (int k = 0; k < 10 && done < count; ++k, ++done)
                ASSERT_TRUE(f->CheckPrick(s.OnSegment(i, (float(k) + 0.4f) / 10.0f))) << i << "," << k;
    }
    std::vector<Transform*> Marks() const {
        std::vector<Transform*> out;
        for (auto& m : f->PrickPoints())
            if (m) out.push_back(m->transform());
        return out;
    }
    /// Live candy fragments (the fracture names them after their piece).
    std::vector<GameObject*> Fragments() const {
        std::vector<GameObject*> out;
        for (auto& r : s.world.Roots())
            if (r->IsAlive() && r->name.find("_fragment_") != std::string::npos) out.push_back(r.get());
        return out;
    }

    StageFixture s;
    game::Focus* f = nullptr;
    int prickStarts = 0, firstPricks = 0, wins = 0, losses = 0;
    std::vector<float> progress;
};

// ---- the prick rule --------------------------------------------------------------------------

/// A point beside the 0.4 m square and the cell it should cover.
struct CellCase {
    const char* name;
    int segment;
    float along, side, dy;
    int hitSegment, hitCell;  // -1: no hit
};
void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusCellTest : public FocusTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(FocusCellTest, CoversTheCellUnderThePointAndNoOther) {
    Select();
    const CellCase& c = GetParam();
    const bool hit = f->CheckPrick(s.OnSegment(c.segment, c.along, c.side, c.dy));
    EXPECT_EQ(hit, c.hitSegment >= 0);
    if (c.hitSegment >= 0) {
        EXPECT_TRUE(f->IsCellPricked(c.hitSegment, c.hitCell));
    }
    EXPECT_EQ(CoveredCells(), c.hitSegment >= 0 ? 1 : 0);
    EXPECT_EQ(f->PrickPoints().size(), c.hitSegment >= 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Square, FocusCellTest,
    ::testing::Values(CellCase{"first_cell_past_the_point_radius", 0, 0.07f, 0, 0, 0, 0},
                      CellCase{"second_cell", 0, 0.15f, 0, 0, 0, 1},
                      CellCase{"middle_cell", 0, 0.55f, 0, 0, 0, 5},
                      CellCase{"last_cell_near_the_next_corner", 0, 0.97f, 0, 0, 0, 9},
                      CellCase{"a_hair_before_the_end_is_still_cell_9", 0, 0.9999f, 0, 0, 0, 9},
                      CellCase{"inside_the_line_radius", 0, 0.55f, 0.029f, 0, 0, 5},
                      CellCase{"inside_the_line_radius_outwards", 0, 0.55f, -0.029f, 0, 0, 5},
                      CellCase{"outside_the_line_radius", 0, 0.55f, 0.031f, 0, -1, -1},
                      CellCase{"past_the_end_on_the_line", 0, 1.2f, 0, 0, -1, -1},
                      CellCase{"segment_running_backwards", 2, 0.25f, 0, 0, 2, 2},
                      CellCase{"closing_segment", 3, 0.85f, 0, 0, 3, 8},
                      CellCase{"far_above_the_segment", 0, 0.55f, 0, 1.0f, 0, 5},
                      CellCase{"far_below_the_segment", 1, 0.35f, 0, -0.5f, 1, 3}));

/// A point near corner P1 = (0.2, -0.2): which test takes it and where the mark goes.
struct CornerCase {
    const char* name;
    Vec3 offset;  // from P1
    bool hit;
    bool markAtTouch;  // point test: the mark is under the touch, not on the outline
};
void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusCornerTest : public FocusTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(FocusCornerTest, PointTestUsesTheFullDistanceAndMarksTheTouch) {
    Select();
    const CornerCase& c = GetParam();
    const Vec3 touch = s.PathPoint(1) + c.offset;
    EXPECT_EQ(f->CheckPrick(touch), c.hit);
    if (!c.hit) {
        EXPECT_EQ(CoveredCells(), 0);
        return;
    }
    EXPECT_TRUE(f->IsCellPricked(1, 0));
    EXPECT_EQ(CoveredCells(), 1);
    const auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    const Vec3 expected = c.markAtTouch ? touch : Vec3(s.PathPoint(1).x, 0, touch.z);
    EXPECT_NEAR(marks[0]->position().x, expected.x, 1e-6f);
    EXPECT_NEAR(marks[0]->position().z, expected.z, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Square, FocusCornerTest,
    ::testing::Values(
        CornerCase{"within_the_radius_at_the_outline_height", {0.005f, 0, 0.015f}, true, true},
        CornerCase{"within_the_radius_counting_height", {0.005f, 0.01f, 0.015f}, true, true},
        CornerCase{"too_high_for_the_point_test_falls_to_the_segment", {0.005f, 0.03f, 0.015f}, true, false},
        CornerCase{"just_above_the_corner", {0, 0.01f, 0}, true, true},
        CornerCase{"above_the_corner_out_of_the_radius_is_on_no_segment", {0, 0.03f, 0}, false, false}));

TEST_F(FocusTest, NearACornerTheLowerSegmentWinsAndACoveredHitEndsTheSearch) {
    Select();
    // Inside both segments' line radius next to P1, beyond its point radius.
    const Vec3 nearCorner = s.PathPoint(1) + Vec3(-0.025f, 0, 0.025f);
    EXPECT_TRUE(f->CheckPrick(nearCorner));
    EXPECT_TRUE(f->IsCellPricked(0, 9));
    EXPECT_FALSE(f->IsCellPricked(1, 0));
    // Again: segment 0 answers with its covered cell, so segment 1 is never asked.
    EXPECT_TRUE(f->CheckPrick(nearCorner));
    EXPECT_FALSE(f->IsCellPricked(1, 0));
    EXPECT_EQ(CoveredCells(), 1);
    EXPECT_EQ(progress.size(), 1u);
}

TEST_F(FocusTest, CoveredCellStrokesButAddsNoMarkEffectOrProgress) {
    Select();
    const Vec3 p = s.OnSegment(2, 0.45f);
    const int parked = fw::ObjectManager::ParkedCount("PrickEffect");
    ASSERT_TRUE(f->CheckPrick(p));
    const size_t effects = f->PrickPointRoot()->parent()->Find("PrickEffects")->childCount();
    const float covered = f->PrickedLength();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(f->CheckPrick(p + Vec3(0.005f * float(i), 0, 0)));
    EXPECT_EQ(f->PrickPoints().size(), 1u);
    EXPECT_EQ(progress.size(), 1u);
    EXPECT_EQ(f->PrickedLength(), covered);
    EXPECT_EQ(f->PrickPointRoot()->parent()->Find("PrickEffects")->childCount(), effects);
    EXPECT_EQ(fw::ObjectManager::ParkedCount("PrickEffect"), parked - 1);
}

TEST_F(FocusTest, OffTheOutlineCostsNothing) {
    Select();
    for (const Vec3& p :
         {Vec3(0, 0.55f, 0), s.OnSegment(0, 0.5f, 0.1f), s.PathPoint(2) + Vec3(0.1f, 0, 0.1f)})
        EXPECT_FALSE(f->CheckPrick(p));
    EXPECT_EQ(CoveredCells(), 0);
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(f->PrickPoints().empty());
    EXPECT_EQ(firstPricks, 0);
}

TEST_F(FocusTest, EachNewCellAddsATenthOfItsSegmentAndReportsTheFraction) {
    Select();
    ASSERT_NEAR(f->PathLength(), 1.6f, 1e-6f);
    f->CheckPrick(s.OnSegment(0, 0.5f));
    f->CheckPrick(s.OnSegment(3, 0.5f));
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_NEAR(progress[0], 0.025f, 1e-6f);
    EXPECT_NEAR(progress[1], 0.05f, 1e-6f);
    EXPECT_NEAR(f->PrickedLength(), 0.08f, 1e-6f);
}

TEST_F(FocusTest, MarksSitAtTheHolderHeightUnderTheNeedle) {
    // Lift the candy so that the holder's height differs from every touch height used.
    s.candy()->transform()->SetLocalPosition({0, 0.1f, 0});
    Select();
    const float holderY = f->PrickPointRoot()->position().y;
    ASSERT_NEAR(holderY, kCandyPos.y + 0.1f + 0.06f, 1e-6f);
    const Vec3 touches[] = {s.OnSegment(1, 0.55f, 0.01f, 0.3f), s.OnSegment(3, 0.3f, -0.02f, -0.4f)};
    for (const Vec3& t : touches) ASSERT_TRUE(f->CheckPrick(t));
    const auto marks = Marks();
    ASSERT_EQ(marks.size(), 2u);
    // Segment hits: the mark sits on the outline under the touch, at the holder's height.
    const Vec3 onLine[] = {s.OnSegment(1, 0.55f), s.OnSegment(3, 0.3f)};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(marks[size_t(i)]->parent(), f->PrickPointRoot());
        EXPECT_NEAR(marks[size_t(i)]->position().x, onLine[i].x, 1e-5f);
        EXPECT_NEAR(marks[size_t(i)]->position().y, holderY, 1e-5f);
        EXPECT_NEAR(marks[size_t(i)]->position().z, onLine[i].z, 1e-5f);
    }
}

TEST_F(FocusTest, EachNewCellShowsAPooledEffectForTwoSeconds) {
    Select();
    // The pool is filled when the shape is chosen, before the first prick.
    const int parked = fw::ObjectManager::ParkedCount("PrickEffect");
    ASSERT_GT(parked, 1);
    ASSERT_TRUE(f->CheckPrick(s.OnSegment(0, 0.35f)));
    Transform* effects = f->PrickPointRoot()->parent()->Find("PrickEffects");
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(effects->childCount(), 1);
    GameObject* effect = effects->GetChild(0)->gameObject();
    EXPECT_EQ(effect->name, "PrickEffect");
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_NEAR(effect->transform()->position().x, s.OnSegment(0, 0.35f).x, 1e-5f);
    EXPECT_NEAR(effect->transform()->position().y, effects->position().y, 1e-5f);
    EXPECT_EQ(fw::ObjectManager::ParkedCount("PrickEffect"), parked - 1);
    s.Seconds(1.9);
    EXPECT_TRUE(effect->activeSelf());
    s.Seconds(0.2);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(fw::ObjectManager::ParkedCount("PrickEffect"), parked);
}

TEST_F(FocusTest, FirstPrickActionOnceAfterEachReset) {
    Select();
    f->CheckPrick(s.OnSegment(0, 0.5f));
    f->CheckPrick(s.OnSegment(0, 0.5f));
    f->CheckPrick(s.OnSegment(1, 0.5f));
    EXPECT_EQ(firstPricks, 1);
    f->ResetRound();
    Select();
    EXPECT_EQ(firstPricks, 1);
    f->CheckPrick(s.OnSegment(2, 0.5f));
    f->CheckPrick(s.OnSegment(3, 0.5f));
    EXPECT_EQ(firstPricks, 2);
}

TEST_F(FocusTest, ANewShapeStartsAFreshCoverage) {
    Select();
    CoverCells(12);
    f->SelectShape(0);
    EXPECT_EQ(CoveredCells(), 0);
    EXPECT_EQ(f->PrickedLength(), 0.0f);
    EXPECT_TRUE(f->CheckPrick(s.OnSegment(0, 0.45f)));
    EXPECT_EQ(CoveredCells(), 1);
}

/// An outline whose second segment stands upright: its ends coincide seen from above.
class FocusUprightSegmentTest : public FocusTest {
  protected:
    FocusUprightSegmentTest()
        : FocusTest(WithShapes({Outline{{-0.2f, kPathY, -0.2f},
                                        {0.2f, kPathY, -0.2f},
                                        {0.2f, kPathY + 0.2f, -0.2f},
                                        {-0.2f, kPathY + 0.2f, 0.2f}}})) {}
};

TEST_F(FocusUprightSegmentTest, NeverGivesASegmentHit) {
    Select();
    // Halfway up the upright segment, just beside it: no other segment is near in 3D.
    for (const Vec3& offset : {Vec3(0, 0.1f, 0), Vec3(0.005f, 0.1f, 0), Vec3(0.004f, 0.15f, -0.003f)})
        EXPECT_FALSE(f->CheckPrick(s.PathPoint(1) + offset))
            << offset.x << "," << offset.y << "," << offset.z;
    EXPECT_EQ(CoveredCells(), 0);
    // Its start still has its point test.
    EXPECT_TRUE(f->CheckPrick(s.PathPoint(1) + Vec3(0.004f, 0.01f, 0)));
    EXPECT_TRUE(f->IsCellPricked(1, 0));
}

/// An irregular convex pentagon with sides from 0.67 to 1.0 m.
class FocusPentagonTest : public FocusTest {
  protected:
    FocusPentagonTest()
        : FocusTest(WithShapes({Outline{{-0.45f, kPathY, -0.55f},
                                        {0.45f, kPathY, -0.55f},
                                        {0.75f, kPathY, 0.15f},
                                        {0.05f, kPathY, 0.65f},
                                        {-0.75f, kPathY, 0.05f}}})) {}
};

TEST_F(FocusPentagonTest, CoveringEveryCellGivesOneAndEachCellCountsOnce) {
    Select();
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 10; ++k)
                EXPECT_TRUE(f->CheckPrick(s.OnSegment(i, (float(k) + 0.5f) / 10.0f)));
    EXPECT_EQ(CoveredCells(), 50);
    EXPECT_EQ(progress.size(), 50u);
    EXPECT_EQ(f->PrickPoints().size(), 50u);
    ASSERT_FALSE(progress.empty());
    EXPECT_NEAR(progress.back(), 1.0f, 1e-5f);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
}

// ---- judging ---------------------------------------------------------------------------------

/// A 10 m square: every cell is exactly 1 m, so 32 of its 40 cells are exactly 0.8 of the outline.
struct ThresholdCase {
    int cells;
    bool wins;
};
class FocusThresholdTest : public FocusTest, public ::testing::WithParamInterface<ThresholdCase> {
  protected:
    FocusThresholdTest() : FocusTest(WithShapes({Square(5.0f)})) {}
};

TEST_P(FocusThresholdTest, MoreThanEightyPercentWins) {
    Select();
    CoverCells(GetParam().cells);
    if (GetParam().cells == 32) {
        ASSERT_EQ(f->Progress(), 0.8f);
    }
    f->Finish();
    s.Seconds(3.5);
    EXPECT_EQ(wins, GetParam().wins ? 1 : 0);
    EXPECT_EQ(losses, GetParam().wins ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(BigSquare, FocusThresholdTest,
                         ::testing::Values(ThresholdCase{0, false}, ThresholdCase{31, false},
                                           ThresholdCase{32, false}, ThresholdCase{33, true},
                                           ThresholdCase{40, true}),
                         [](const auto& info) { return std::to_string(info.param.cells) + "_cells"; });

TEST_F(FocusTest, WinTimelineLiftsThePiecesIntoTheHandsThenRaisesWin) {
    Select();
    CoverCells(40);
    game::Dalgona* d = s.candy();
    Transform* left = d->leftPiece();
    Transform* right = d->rightPiece();
    Transform* leftHand = s.T("Player/Body/LeftArm/LeftHand");
    Transform* rightHand = s.T("Player/Body/RightArm/RightHand");
    auto countSide = [&](int sign) {
        int n = 0;
        for (Transform* m : Marks()) {
            const float x = f->PrickPointRoot()->InverseTransformPoint(m->position()).x;
            n += (sign > 0 ? x > 1e-6f : x < -1e-6f) ? 1 : 0;
        }
        return n;
    };
    ASSERT_GT(countSide(1), 0);
    ASSERT_GT(countSide(-1), 0);
    f->Finish();

    s.Seconds(0.95);
    EXPECT_EQ(left->parent(), d->model()->transform());
    // The hand starts turning at once; the piece's distance from the hand's pivot shows that the
    // piece kept its world place when it changed parent.
    const float reach = glm::distance(left->position(), leftHand->position());
    const Vec3 size = left->lossyScale();
    s.Seconds(0.1);  // judged
    EXPECT_EQ(left->parent(), leftHand);
    EXPECT_NEAR(glm::distance(left->position(), leftHand->position()), reach, 1e-4f);
    EXPECT_NEAR(glm::distance(left->lossyScale(), size), 0.0f, 1e-4f);
    EXPECT_EQ(right->parent(), d->model()->transform());
    EXPECT_EQ(countSide(1), 0);
    EXPECT_GT(countSide(-1), 0);
    s.Seconds(0.9);  // frame 117 after the finish; the right piece is due at 2 s
    EXPECT_EQ(right->parent(), d->model()->transform());
    s.Seconds(0.15);
    EXPECT_EQ(right->parent(), rightHand);
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(wins, 0);
    s.Seconds(0.85);  // frame 177
    EXPECT_EQ(wins, 0);
    s.Seconds(0.15);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
    // The shape piece stays on the table for the stage to hand over.
    EXPECT_EQ(d->shapePiece()->parent(), d->model()->transform());
}

/// A square with an extra corner on the candy's centre line (local x = 0).
class FocusCentreCornerTest : public FocusTest {
  protected:
    FocusCentreCornerTest()
        : FocusTest(WithShapes({Outline{{-0.2f, kPathY, -0.2f},
                                        {0, kPathY, -0.25f},
                                        {0.2f, kPathY, -0.2f},
                                        {0.2f, kPathY, 0.2f},
                                        {-0.2f, kPathY, 0.2f}}})) {}
};

TEST_F(FocusCentreCornerTest, WinRemovesAMarkOnTheCentreLineWithTheFirstSide) {
    Select();
    // A point hit leaves its mark at the touch: exactly on the centre line.
    ASSERT_TRUE(f->CheckPrick(s.PathPoint(1)));
    ASSERT_EQ(Marks().size(), 1u);
    ASSERT_EQ(f->PrickPointRoot()->InverseTransformPoint(Marks()[0]->position()).x, 0.0f);
    eng::Ref<Transform> centre = Marks()[0];
    CoverCells(50);
    f->Finish();
    s.Seconds(0.95);
    ASSERT_TRUE(centre);
    EXPECT_TRUE(centre->gameObject()->activeInHierarchy());
    s.Seconds(0.1);
    // Taken off the candy and parked out of sight for the next round.
    ASSERT_TRUE(centre);
    EXPECT_FALSE(centre->gameObject()->activeInHierarchy());
    EXPECT_EQ(wins, 0);
}

TEST_F(FocusTest, LoseTimelineTurnsTheHandsBurstsTheCandyThenRaisesLose) {
    Select();
    CoverCells(8);
    game::Dalgona* d = s.candy();
    eng::Ref<Transform> pieces[] = {d->leftPiece(), d->shapePiece(), d->rightPiece()};
    Transform* leftHand = s.T("Player/Body/LeftArm/LeftHand");
    Transform* rightHand = s.T("Player/Body/RightArm/RightHand");
    f->Finish();
    const float finishedAt = eng::Time::time();
    s.Seconds(1.05);  // judged, hands turning
    for (auto& p : pieces) EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_TRUE(Fragments().empty());
    EXPECT_FALSE(Marks().empty());
    // Frame by frame to the burst, so that the fragments are seen before physics moves them.
    ASSERT_TRUE(s.RunUntil([&] { return !pieces[0]->gameObject()->activeSelf(); }, 12));
    EXPECT_NEAR(eng::Time::time() - finishedAt, 1.1f, 0.04f);
    for (auto& p : pieces) EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_TRUE(Marks().empty());
    const auto fragments = Fragments();
    EXPECT_GE(fragments.size(), 15u);
    for (GameObject* fr : fragments) {
        auto* collider = fr->GetComponent<eng::MeshCollider>();
        ASSERT_NE(collider, nullptr) << fr->name;
        EXPECT_TRUE(collider->convex);
        auto* body = fr->GetComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr) << fr->name;
        EXPECT_LE(glm::length(body->velocity()), 2.0f + 1e-5f);
    }
    s.Seconds(0.3);
    EXPECT_NEAR(leftHand->eulerAngles().z, 20.0f, 2.0f);
    EXPECT_NEAR(rightHand->eulerAngles().z, 340.0f, 2.0f);
    s.Seconds(1.65);  // 3.05 s after the finish
    EXPECT_EQ(losses, 0);
    s.Seconds(0.1);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
}

/// When the stage resets after the finish, and which result would have been pending.
struct CancelCase {
    const char* name;
    int cells;
    double resetAfter;
};
void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}
class FocusCancelTest : public FocusTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(FocusCancelTest, ResetRoundCancelsThePendingSequence) {
    Select();
    CoverCells(GetParam().cells);
    f->Finish();
    s.Seconds(GetParam().resetAfter);
    f->ResetRound();
    s.Seconds(4.0);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(losses, 0);
    if (GetParam().cells == 0 && GetParam().resetAfter < 1.1) {
        EXPECT_TRUE(Fragments().empty()) << "burst anyway";
    }
    EXPECT_EQ(s.candy()->model(), nullptr);
    EXPECT_FALSE(s.candy()->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Sequences, FocusCancelTest,
                         ::testing::Values(CancelCase{"before_judging", 40, 0.5},
                                           CancelCase{"win_before_the_right_piece", 40, 1.5},
                                           CancelCase{"win_before_the_result", 40, 2.5},
                                           CancelCase{"loss_before_the_burst", 0, 1.05},
                                           CancelCase{"loss_after_the_burst", 0, 2.0}));

// ---- entrance, reset and finish --------------------------------------------------------------

TEST_F(FocusTest, EntranceBringsTheArmThenTheNeedleThenStartsPricking) {
    Transform* arm = s.T("Player/Body/RightArm");
    const Vec3 armStart = arm->position();
    f->SelectShape(0);
    EXPECT_TRUE(s.candy()->gameObject()->activeSelf());
    EXPECT_NE(s.candy()->model(), nullptr);
    s.Seconds(0.95);
    EXPECT_EQ(arm->position(), armStart);
    EXPECT_FALSE(s.needle()->gameObject()->activeSelf());
    s.Seconds(0.3);  // arm about half way along its 1 m glide towards -x
    EXPECT_NEAR(arm->position().x, armStart.x - 0.5f, 0.06f);
    EXPECT_EQ(arm->position().y, armStart.y);
    EXPECT_EQ(arm->position().z, armStart.z);
    EXPECT_FALSE(s.needle()->gameObject()->activeSelf());
    ASSERT_TRUE(s.RunUntil([&] { return s.needle()->gameObject()->activeSelf(); }, 30));
    // Handed over: the hand pose put the arm in place and the needle starts from the arm.
    const Vec3 poseArm = s.T("Player/Body")->TransformPoint(HandReadyPose()[3]);
    EXPECT_LT(glm::distance(s.needle()->transform()->position(), poseArm - Vec3(0.05f, 0.1f, 0)), 1e-5f);
    s.Seconds(0.4);
    EXPECT_EQ(prickStarts, 0);
    s.Seconds(0.2);
    EXPECT_EQ(prickStarts, 1);
    const Vec3 rest = f->transform()->position() + Vec3(0.25f, 0.15f, 0);
    EXPECT_LT(glm::distance(s.needle()->transform()->position(), rest), 0.05f);
    // The arm followed the needle's tip the whole way in.
    EXPECT_LT(glm::distance(arm->position(), s.needle()->Tip()->position() + Vec3(0.05f, 0.1f, 0)), 1e-5f);
}

TEST_F(FocusTest, FinishPutsTheRightArmBackWhereItWasCreated) {
    // Without an idle pose to apply, only the arm's own reset brings it back.
    f->playerInitPose = nullptr;
    f->SelectShape(0);
    s.Seconds(1.25);
    Transform* arm = s.T("Player/Body/RightArm");
    ASSERT_NE(arm->localPosition(), IdlePose()[3]);
    f->Finish();
    EXPECT_EQ(arm->localPosition(), IdlePose()[3]);
}

TEST_F(FocusTest, WithoutANeedleTheEntranceSaysSoAndStops) {
    f->needle = nullptr;
    eng::LogCapture log;
    f->SelectShape(0);
    s.Seconds(2.5);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Focus: the needle is not set"));
    EXPECT_EQ(prickStarts, 0);
    f->Finish();
    s.Seconds(3.5);
    EXPECT_EQ(losses, 1);
}

class FocusFinishDuringEntranceTest : public FocusTest, public ::testing::WithParamInterface<double> {};

TEST_P(FocusFinishDuringEntranceTest, StopsTheEntranceAndJudgesNoCoverage) {
    f->SelectShape(0);
    s.Seconds(GetParam());
    s.T("Player/Body/LeftArm")->SetLocalPosition({9, 9, 9});
    f->Finish();
    EXPECT_EQ(s.T("Player/Body/RightArm")->localPosition(), IdlePose()[3]);
    EXPECT_EQ(s.T("Player/Body/LeftArm")->localPosition(), IdlePose()[1]) << "idle pose applied";
    EXPECT_FALSE(s.needle()->gameObject()->activeSelf());
    s.Seconds(4.0);
    EXPECT_EQ(prickStarts, 0);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(s.needle()->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Moments, FocusFinishDuringEntranceTest, ::testing::Values(0.5, 1.2, 1.7),
                         [](const auto& info) {
                             return "at_" + std::to_string(int(info.param * 10)) + "_tenths";
                         });

// The reset puts the arms in the idle pose at once (the title must not show them where the round
// left them), and nothing due later moves them again.
TEST_F(FocusTest, ResetRoundHidesEverythingAndRestoresTheIdlePoseAtOnce) {
    EnterPricking();
    f->CheckPrick(s.OnSegment(0, 0.5f));
    ASSERT_EQ(f->PrickPoints().size(), 1u);
    eng::Ref<GameObject> mark = f->PrickPoints()[0].Get();
    Transform* leftArm = s.T("Player/Body/LeftArm");
    leftArm->SetLocalPosition({9, 9, 9});
    f->ResetRound();
    EXPECT_EQ(leftArm->localPosition(), IdlePose()[1]);
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->activeInHierarchy());
    EXPECT_TRUE(f->PrickPoints().empty());
    EXPECT_FALSE(s.candy()->gameObject()->activeSelf());
    EXPECT_FALSE(s.needle()->gameObject()->activeSelf());
    EXPECT_EQ(s.candy()->model(), nullptr);
    leftArm->SetLocalPosition({7, 7, 7});
    s.Seconds(1.5);
    EXPECT_EQ(leftArm->localPosition(), Vec3(7, 7, 7)) << "a pose due after the reset moved the arm";
}

// ---- the input routine -----------------------------------------------------------------------

TEST_F(FocusTest, PressGlidesForHalfASecondThenTheNeedleChasesTheFinger) {
    EnterPricking();
    game::Needle* n = s.needle();
    const Vec3 target = s.OnSegment(0, 0.55f, 0, -kPathY);  // on the candy's plane, under the outline
    const Vec3 start = n->transform()->position();
    s.Press(target);
    s.Frames(1);
    float lastDistance = glm::distance(start, target);
    for (int i = 0; i < 27; ++i) {  // 0.45 s
        s.Frames(1);
        const float d = glm::distance(n->transform()->position(), f->PointerWorldPoint());
        EXPECT_LT(d, lastDistance);
        lastDistance = d;
    }
    EXPECT_EQ(CoveredCells(), 0) << "no prick while gliding";
    EXPECT_FALSE(n->Pricking());
    s.Seconds(0.1);
    EXPECT_TRUE(f->IsCellPricked(0, 5));
    EXPECT_LT(glm::distance(n->transform()->position(), f->PointerWorldPoint()), 1e-5f);
    EXPECT_TRUE(n->Pricking());
    // The arm follows the tip as the input routine left it; the stroke may have moved the tip by
    // one frame's step since.
    EXPECT_LT(
        glm::distance(s.T("Player/Body/RightArm")->position(), n->Tip()->position() + Vec3(0.05f, 0.1f, 0)),
        0.1f / 6 + 1e-4f);
    EXPECT_EQ(firstPricks, 1);
}

// The countdown can end the round while the tip is up in a stroke; the next round's needle starts
// with its tip at rest.
TEST_F(FocusTest, ARoundEndedMidStrokeStartsTheNextWithTheTipAtRest) {
    EnterPricking();
    game::Needle* n = s.needle();
    n->StartPrick();
    s.Frames(3);
    ASSERT_GT(n->Tip()->localPosition().y, 1e-4f) << "the stroke did not lift the tip";
    f->Finish();
    f->ResetRound();
    EXPECT_EQ(n->Tip()->localPosition(), Vec3(0));
    EnterPricking();
    EXPECT_EQ(n->Tip()->localPosition(), Vec3(0));
}

// Tracing makes no objects: a mark for every cell of the outline is made while the candy comes in,
// and a round's marks wait, parked, for the next round.
TEST_F(FocusTest, MarksForEveryCellAreMadeBeforePrickingAndServeTheNextRound) {
    Transform* parked = s.candy()->transform()->Find("ParkedPrickPoints");
    ASSERT_NE(parked, nullptr);
    EXPECT_FALSE(parked->gameObject()->activeInHierarchy());
    EnterPricking();
    const int cells = SegmentCount() * 10;
    ASSERT_EQ(parked->childCount(), cells);
    CoverCells(12);
    EXPECT_EQ(parked->childCount(), cells - 12);
    EXPECT_EQ(f->PrickPointRoot()->childCount(), 12);
    f->ResetRound();
    EXPECT_EQ(parked->childCount(), cells);
    EXPECT_EQ(f->PrickPointRoot()->childCount(), 0);
    EnterPricking();
    CoverCells(cells);
    EXPECT_EQ(parked->childCount(), 0);
    EXPECT_EQ(f->PrickPointRoot()->childCount(), cells) << "the second round made marks of its own";
    EXPECT_EQ(int(f->PrickPoints().size()), cells);
}

// Seen from above a tap hardly moves the needle, so a dimple under its point shows each one: it
// blinks with the taps under the point, and goes when the finger lifts or the round ends mid-tap.
TEST_F(FocusTest, TapDimpleFollowsThePointOnlyWhileTheNeedleTaps) {
    EnterPricking();
    std::vector<eng::MeshRenderer*> found;
    s.candy()->transform()->Find("PrickTap")->gameObject()->GetComponentsInChildren(found, true);
    ASSERT_EQ(found.size(), 1u) << "the dimple was not made";
    eng::MeshRenderer* dimple = found[0];
    game::Needle* n = s.needle();
    s.Press(s.OnSegment(0, 0.5f));
    ASSERT_TRUE(s.RunUntil([&] { return n->Pricking(); }, 120));
    int shown = 0, hidden = 0;
    for (int frame = 0; frame < 40; ++frame) {
        s.Frames(1);
        if (!dimple->enabled) {
            ++hidden;
            continue;
        }
        ++shown;
        const Vec3 at = dimple->transform()->position(), point = n->Tip()->position();
        EXPECT_NEAR(at.x, point.x, 1e-4f);
        EXPECT_NEAR(at.z, point.z, 1e-4f);
        EXPECT_GT(dimple->tint.w, 0.0f);
        EXPECT_LE(dimple->tint.w, 0.5f + 1e-3f);
    }
    EXPECT_GT(shown, 10) << "the taps leave no dimple";
    EXPECT_GT(hidden, 0) << "the dimple stays between taps";
    s.Release();
    s.Frames(2);
    EXPECT_FALSE(dimple->enabled) << "left behind by a lifted finger";
    s.Press(s.OnSegment(1, 0.5f));
    ASSERT_TRUE(s.RunUntil([&] { return n->Pricking() && dimple->enabled; }, 120));
    f->Finish();
    EXPECT_FALSE(dimple->enabled) << "left behind by the round's end";
}

TEST_F(FocusTest, ReleaseBeforeTheGlideEndsNeverPricksAndReturnsToRest) {
    EnterPricking();
    game::Needle* n = s.needle();
    s.Press(s.OnSegment(0, 0.55f));
    s.Seconds(0.3);
    s.Release();
    s.Seconds(1.0);
    EXPECT_EQ(CoveredCells(), 0);
    EXPECT_FALSE(n->Pricking());
    const Vec3 rest = f->transform()->position() + Vec3(0.25f, 0.15f, 0);
    EXPECT_LT(glm::distance(n->transform()->position(), rest), 0.03f);
    EXPECT_EQ(firstPricks, 0);
}

TEST_F(FocusTest, APressDuringTheReturnGlideStartsAFreshHalfSecond) {
    EnterPricking();
    s.Press(s.OnSegment(1, 0.5f));
    s.Seconds(0.2);
    s.Release();
    s.Seconds(0.1);
    s.Press(s.OnSegment(1, 0.5f));
    s.Seconds(0.4);
    EXPECT_EQ(CoveredCells(), 0);
    s.Seconds(0.2);
    EXPECT_TRUE(f->IsCellPricked(1, 5));
}

TEST_F(FocusTest, TheGlideBendsTowardsTheMovingFingerWithoutRestarting) {
    EnterPricking();
    const Vec3 first = s.OnSegment(0, 0.3f, 0, -kPathY), second = s.OnSegment(2, 0.5f, 0, -kPathY);
    s.Press(first);
    s.Seconds(0.1);
    s.MoveTo(second);
    s.Seconds(0.3);
    const Vec3 gliding = s.needle()->transform()->position();
    EXPECT_LT(glm::distance(gliding, second), glm::distance(gliding, first)) << "heading for the finger";
    s.Seconds(0.15);  // 0.55 s after the press: a glide restarted by the move would still run
    EXPECT_TRUE(f->IsCellPricked(2, 5));
    EXPECT_FALSE(f->IsCellPricked(0, 3));
    EXPECT_EQ(CoveredCells(), 1);
}

TEST_F(FocusTest, HeldStillTheNeedleKeepsStrokingWithoutNewMarks) {
    EnterPricking();
    int strokes = 0;
    s.needle()->PrickAction += [&] { ++strokes; };
    s.Press(s.OnSegment(3, 0.5f));
    s.Seconds(1.6);
    EXPECT_EQ(f->PrickPoints().size(), 1u);
    EXPECT_EQ(progress.size(), 1u);
    EXPECT_TRUE(s.needle()->Pricking());
    EXPECT_GE(strokes, 4);
}

TEST_F(FocusTest, DraggingCoversAtMostOneCellPerFrame) {
    EnterPricking();
    s.Press(s.OnSegment(0, 0.05f));
    s.Seconds(0.6);
    const int before = CoveredCells();
    // Three cells per frame along segment 0: only one of them each frame, the others skipped.
    for (int i = 1; i <= 3; ++i) {
        s.MoveTo(s.OnSegment(0, 0.05f + 0.3f * float(i)));
        s.Frames(1);
        EXPECT_EQ(CoveredCells(), before + i);
    }
    EXPECT_FALSE(f->IsCellPricked(0, 1));
    EXPECT_FALSE(f->IsCellPricked(0, 2));
}

TEST_F(FocusTest, OffTheOutlineTheStrokesStop) {
    EnterPricking();
    game::Needle* n = s.needle();
    s.Press(s.OnSegment(0, 0.5f));
    s.Seconds(0.65);
    ASSERT_TRUE(n->Pricking());
    s.MoveTo(Vec3(0, kCandyPos.y, 0));
    s.Frames(1);
    EXPECT_FALSE(n->Pricking());
    EXPECT_EQ(n->Tip()->localPosition(), Vec3(0));
    s.Release();
    s.Frames(1);
    EXPECT_FALSE(n->Pricking());
}

/// Where the fixed camera stands while the same pixel is touched.
class FocusDepthTest : public FocusTest, public ::testing::WithParamInterface<Vec3> {};

TEST_P(FocusDepthTest, ThePointerLandsOnThePlaneAtTheCameraToCandyDistance) {
    f->needleOffset = {0, 0.02f, 0};
    const glm::vec2 pixel = s.Pixel(kCandyPos + Vec3(0.1f, 0, -0.15f));
    eng::Input::InjectPointerMove(pixel);
    const Vec3 before = f->PointerWorldPoint();
    Transform* cam = s.camera()->transform();
    cam->SetPosition(GetParam());
    const Vec3 p = f->PointerWorldPoint() - f->needleOffset;
    const float depth = glm::distance(GetParam(), kCandyPos);
    EXPECT_NEAR(glm::dot(p - GetParam(), cam->forward()), depth, 1e-4f);
    const Vec3 back = s.camera()->WorldToScreenPoint(p);
    EXPECT_NEAR(back.x, pixel.x, 0.01f);
    EXPECT_NEAR(back.y, pixel.y, 0.01f);
    if (GetParam() != kCandyPos + Vec3(0, kCameraHeight, 0)) {
        EXPECT_GT(glm::distance(p + f->needleOffset, before), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(CameraPlaces, FocusDepthTest,
                         ::testing::Values(kCandyPos + Vec3(0, kCameraHeight, 0),
                                           kCandyPos + Vec3(0, 3.5f, 0),
                                           kCandyPos + Vec3(0.3f, 1.5f, -0.2f)));

}  // namespace
