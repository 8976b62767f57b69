/*
 * Tests three scene helpers against a live world: billboards that copy the camera's rotation, a
 * goal flag whose pieces fly apart and are rebuilt, and a positioner that shifts grid cells by
 * column. Each fixture builds its objects first, then the tests change the scene, let frames run
 * and read the transforms back. The flag test depends on its pieces being listed in the same order
 * before and after the rebuild. The grid table compares the result with the layout's own
 * positions, taken before the frames run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/GridLayoutGroup.h"
#include "framework/scene/Billboard.h"
#include "framework/scene/GoalFlag.h"
#include "framework/scene/GridCellPositioner.h"
#include "support/TestSupport.h"

using eng::GameObject;
using eng::Quat;
using eng::Vec3;

namespace {

// A quaternion and its negation are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so this limit accepts a difference of about half a
// degree.
bool SameRotation(const Quat& a, const Quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

class BillboardTest : public ::testing::Test {
  protected:
    testsupport::WorldFixture w;
    GameObject* camera = MakeCamera("Main Camera", {30, 45, 0});

    static GameObject* MakeCamera(const char* name, Vec3 euler) {
        GameObject* c = GameObject::Create(name);
        c->AddComponent<eng::Camera>();
        c->transform()->SetPosition(Vec3(0, 3, -5));
        c->transform()->SetEulerAngles(euler);
        return c;
    }
};

TEST_F(BillboardTest, EveryBillboardEndsEachFrameWithTheCamerasRotation) {
    // Own rotations of any kind, and one under a turned and scaled parent.
    const Vec3 starts[] = {{0, 0, 0}, {90, 0, 0}, {0, 180, 0}, {10, 200, 77}};
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetEulerAngles(Vec3(0, 0, 35));
    parent->transform()->SetLocalScale(Vec3(2, 1, 1));
    std::vector<eng::Transform*> boards;
    for (const Vec3& start : starts) {
        // The first three boards have no parent. The fourth, made when three are already stored,
        // goes under the turned and stretched parent, where copying the camera's rotation into the
        // local rotation would give a wrong world rotation.
        GameObject* g = GameObject::Create("Label", boards.size() == 3 ? parent->transform() : nullptr);
        g->transform()->SetLocalEulerAngles(start);
        g->AddComponent<fw::Billboard>();
        boards.push_back(g->transform());
    }
    const Vec3 views[] = {{30, 45, 0}, {-20, 270, 15}};
    for (const Vec3& view : views) {
        // The camera turns before the frame runs, so the boards have to pick up the new view
        // within that same frame.
        camera->transform()->SetEulerAngles(view);
        w.Frames(1);
        for (eng::Transform* b : boards)
            EXPECT_TRUE(SameRotation(b->rotation(), camera->transform()->rotation()));
    }
}

TEST_F(BillboardTest, AGoneCameraIsReplacedByTheNextMainCamera) {
    GameObject* g = GameObject::Create("Label");
    auto* board = g->AddComponent<fw::Billboard>();
    // This frame runs with the first camera in place, so the board has had the chance to take it
    // up before it is destroyed.
    w.Frames(1);
    eng::Destroy(camera);
    GameObject* next = MakeCamera("Main Camera", {0, 90, 0});
    w.Frames(2);
    EXPECT_TRUE(SameRotation(g->transform()->rotation(), next->transform()->rotation()));
    // The cached reference must have moved on to the new camera too, not just the rotation.
    EXPECT_EQ(board->mainCamera.Get(), next->transform());
}

// A flag at (0, 0, 5): three blocks under "Blocks" (one of them inactive, so not collected) and two
// pillars, all kinematic boxes above a floor.
class GoalFlagTest : public ::testing::Test {
  protected:
    testsupport::WorldFixture w;
    fw::GoalFlag* flag = nullptr;

    GoalFlagTest() {
        const eng::Json scene = eng::Json::parse(R"({"objects": [
          {"name": "Floor", "transform": {"position": [0, -0.5, 5]},
           "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
          {"name": "Flag", "transform": {"position": [0, 0, 5]},
           "components": [{"type": "GoalFlag", "blockParent": "Flag/Blocks",
                           "pillars": ["Flag/PillarL", "Flag/PillarR"]}],
           "children": [
             {"name": "Blocks", "transform": {"position": [0, 2, 0]}, "children": [
               {"name": "A", "transform": {"position": [-0.5, 0, 0], "rotation": [0, 10, 0]}, "components": [
                 {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "isKinematic": true}]},
               {"name": "B", "transform": {"position": [0.5, 0, 0]}, "components": [
                 {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "isKinematic": true}]},
               {"name": "Hidden", "active": false, "components": [
                 {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]},
             {"name": "PillarL", "transform": {"position": [-1, 1, 0]}, "components": [
               {"type": "BoxCollider", "size": [0.2, 2, 0.2]}, {"type": "Rigidbody", "isKinematic": true}]},
             {"name": "PillarR", "transform": {"position": [1, 1, 0]}, "components": [
               {"type": "BoxCollider", "size": [0.2, 2, 0.2]}, {"type": "Rigidbody", "isKinematic": true}]}]}]})");
        std::string error;
        // A non-fatal check, because GoogleTest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(eng::SceneLoader::AddObjects(scene, "flag.json", error)) << error;
        flag = w.world.Find("Flag")->GetComponent<fw::GoalFlag>();
    }
    // Blocks come first, then pillars. The rebuild test matches pieces to their saved positions by
    // index, so this order has to stay stable.
    std::vector<eng::Rigidbody*> Pieces() const {
        std::vector<eng::Rigidbody*> out;
        for (auto& b : flag->Blocks()) out.push_back(b.Get());
        for (auto& p : flag->pillars) out.push_back(p.Get());
        return out;
    }
};

TEST_F(GoalFlagTest, TouchBlowsThePiecesAwayAndInitRebuildsThemKinematicUnrotated) {
    ASSERT_NE(flag, nullptr);
    ASSERT_EQ(flag->Blocks().size(), 2u);  // the inactive block is not part of the flag
    std::vector<Vec3> start;
    // Local positions are saved before the touch, since they are what Init has to restore.
    for (eng::Rigidbody* p : Pieces()) start.push_back(p->transform()->localPosition());

    flag->Touch();
    w.Seconds(0.5);
    for (eng::Rigidbody* p : Pieces()) {
        EXPECT_FALSE(p->isKinematic);
        // Pushed from one unit behind the flag: away from it, along +z.
        EXPECT_GT(p->transform()->position().z, 5.5f) << p->gameObject()->name;
    }

    // The half second after Init gives the pieces time to fall or drift if they were left
    // non-kinematic or kept their speed.
    flag->Init();
    w.Seconds(0.5);
    const std::vector<eng::Rigidbody*> pieces = Pieces();
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(pieces[i]->isKinematic);
        EXPECT_LT(glm::distance(pieces[i]->transform()->localPosition(), start[i]), 1e-5f);
        // Block A starts with a 10 degree turn in the scene, yet identity is expected: the rebuild
        // resets rotation instead of restoring it.
        EXPECT_TRUE(SameRotation(pieces[i]->transform()->localRotation(), Quat(1, 0, 0, 0)));
    }
    EXPECT_EQ(w.world.Find("Flag")->transform()->Find("Blocks/Hidden")->localPosition(), Vec3(0));

    // A second touch blows the rebuilt flag apart again.
    flag->Touch();
    // All pieces start at z = 5, so passing 5.5 means each moved at least half a unit forward.
    w.Seconds(0.5);
    for (eng::Rigidbody* p : Pieces()) EXPECT_GT(p->transform()->position().z, 5.5f);
}

// The moved rows all fit y = top + additionalHeight[column] - 110 * row - 10, where 110 is the
// cell height plus spacing. Cell 4 in three columns is column 1, row 1: 0 + 40 - 110 - 10 = -80.
struct GridCase {
    const char* what;
    int constraintCount;
    int top;
    std::vector<float> additionalHeight;
    int cell;        // which child to look at
    bool moved;      // false: the grid's own y stays
    float expected;  // its y when moved
};

class GridTable : public ::testing::TestWithParam<GridCase> {
  protected:
    testsupport::WorldFixture w;
};

TEST_P(GridTable, RewritesEachCellsYFromItsRowAndColumn) {
    const GridCase& c = GetParam();
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    GameObject* grid = GameObject::Create("Grid", canvas->transform(), true);
    grid->rectTransform()->sizeDelta = {400, 600};
    auto* layout = grid->AddComponent<eng::GridLayoutGroup>();
    layout->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = c.constraintCount;
    layout->cellSize = {100, 100};
    layout->spacing = {10, 10};
    layout->padding.top = c.top;
    auto* positioner = grid->AddComponent<fw::GridCellPositioner>();
    positioner->additionalHeight = c.additionalHeight;
    // Seven cells give the three-column grid a third row that holds only cell 6.
    for (int i = 0; i < 7; ++i) GameObject::Create("Cell" + std::to_string(i), grid->transform(), true);
    eng::RectTransform* cell = grid->transform()->GetChild(c.cell)->gameObject()->rectTransform();

    // Laying out by hand yields the grid's own positions before the frames run. The x value must
    // keep matching them, and so must y in the rows that are not moved.
    layout->SetLayout();
    const eng::Vec2 byGrid = cell->anchoredPosition;
    eng::LogCapture log;
    w.Frames(2);
    EXPECT_EQ(cell->anchoredPosition.x, byGrid.x) << c.what;
    EXPECT_FLOAT_EQ(cell->anchoredPosition.y, c.moved ? c.expected : byGrid.y) << c.what;
    // A grid that cannot be handled is reported once over the two frames, not once per frame. A
    // single column is a valid setup that needs no change, so it logs nothing.
    EXPECT_EQ(log.Count("GridCellPositioner"), c.moved || c.constraintCount == 1 ? 0u : 1u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Grids, GridTable,
    ::testing::Values(GridCase{"cell 4: column 1, row 1", 3, 0, {0, 40, 0}, 4, true, -80},
                      GridCase{"cell 0: column 0, row 0", 3, 0, {0, 40, 0}, 0, true, -10},
                      GridCase{"cell 6: column 0, row 2", 3, 0, {0, 40, 0}, 6, true, -230},
                      GridCase{"top padding lifts every row", 3, 20, {0, 40, 0}, 4, true, -60},
                      GridCase{"negative extra height", 2, 0, {0, -25}, 3, true, -145},
                      GridCase{"one column: left to the grid", 1, 0, {0, 40, 0}, 4, false, 0},
                      GridCase{"too few heights: left to the grid", 3, 0, {0, 40}, 4, false, 0},
                      GridCase{"no columns: left to the grid", 0, 0, {0, 40, 0}, 4, false, 0}));

}  // namespace
