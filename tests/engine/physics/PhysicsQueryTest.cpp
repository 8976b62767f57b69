/*
 * Runs overlap and ray queries against a row of eight box colliders and checks what they find, how
 * many, and that nothing is written past the count. The fixture builds the row anew for each test,
 * and the overlap cases are a table run through one test body. New colliders are queried without a
 * frame in between, whereas a moved one is given a frame first.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {

// Eight unit boxes in a row along +x (x = 0..7), on layer 3 when odd and layer 0 when even.
struct PhysicsQueryTest : testsupport::WorldFixture, ::testing::Test {
    // Box i sits at x = i with edges of 0.5, so it spans i - 0.25 to i + 0.25 and leaves gaps 0.5
    // wide. The expected values below rest on these numbers.
    BoxCollider* boxes[8] = {};
    PhysicsQueryTest() {
        for (int i = 0; i < 8; ++i) {
            GameObject* g = GameObject::Create("Box" + std::to_string(i));
            g->layer = i % 2 ? 3 : 0;
            g->transform()->SetPosition(Vec3(float(i), 0, 0));
            boxes[i] = g->AddComponent<BoxCollider>();
            boxes[i]->SetSize(Vec3(0.5f));
        }
    }
    // Looks only at the first n entries, and in any order, as the queries promise none here.
    bool Contains(Collider** found, int n, int box) const {
        for (int i = 0; i < n; ++i)
            if (found[i] == boxes[box]) return true;
        return false;
    }
};

struct OverlapCase {
    const char* what;
    bool sphere;
    Vec3 center;
    Vec3 halfExtents;  // x is the radius for a sphere
    Quat orientation;
    int layerMask;
    int capacity;
    std::vector<int> expected;  // box indices, any order
};

class OverlapTest : public PhysicsQueryTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, FindsTheCollidersInsideTheVolume) {
    const OverlapCase& c = GetParam();
    // Starts out all null, so that any entry written past the count shows up in the last check.
    Collider* found[16] = {};
    const int n =
        c.sphere ? Physics::OverlapSphereNonAlloc(c.center, c.halfExtents.x, found, c.capacity, c.layerMask)
                 : Physics::OverlapBoxNonAlloc(c.center, c.halfExtents, found, c.capacity, c.orientation,
                                               c.layerMask);
    // With the count equal and each expected box present, there is no room for an unexpected
    // collider.
    ASSERT_EQ(n, int(c.expected.size())) << c.what;
    for (int box : c.expected) EXPECT_TRUE(Contains(found, n, box)) << c.what << ": box " << box;
    for (int i = n; i < 16; ++i) EXPECT_EQ(found[i], nullptr) << "wrote past the count";
}

// No rotation; glm's constructor takes w first.
const Quat id(1, 0, 0, 0);
// The gap case spans 2.3 to 2.7 and misses boxes that end at 2.25 and start at 2.75, while the
// touching case reaches 0.01 into both. The turned box would cover boxes 0 to 5 unrotated; across
// the row it is only 0.2 wide. The last sphere's bounding box overlaps boxes 5 and 6, but their
// nearest corners are 0.354 from its centre, beyond the radius of 0.3, so a bounds test alone
// would fail.
INSTANTIATE_TEST_SUITE_P(
    Volumes, OverlapTest,
    ::testing::Values(
        OverlapCase{"box over all",
                    false,
                    {3.5f, 0, 0},
                    {4, 1, 1},
                    id,
                    Physics::AllLayers,
                    16,
                    {0, 1, 2, 3, 4, 5, 6, 7}},
        OverlapCase{"layer 3 only", false, {3.5f, 0, 0}, {4, 1, 1}, id, 1 << 3, 16, {1, 3, 5, 7}},
        OverlapCase{"empty mask", false, {3.5f, 0, 0}, {4, 1, 1}, id, 0, 16, {}},
        OverlapCase{"gap between boxes", false, {2.5f, 0, 0}, {0.2f, 1, 1}, id, Physics::AllLayers, 16, {}},
        OverlapCase{"just touching faces",
                    false,
                    {2.5f, 0, 0},
                    {0.26f, 0.1f, 0.1f},
                    id,
                    Physics::AllLayers,
                    16,
                    {2, 3}},
        OverlapCase{"long box turned across the row",
                    false,
                    {2, 0, 0},
                    {3, 0.1f, 0.1f},
                    glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)),
                    Physics::AllLayers,
                    16,
                    {2}},
        OverlapCase{"sphere on one box", true, {5, 0.6f, 0}, {0.4f, 0, 0}, id, Physics::AllLayers, 16, {5}},
        OverlapCase{"sphere missing a box corner",
                    true,
                    {5.5f, 0.5f, 0},
                    {0.3f, 0, 0},
                    id,
                    Physics::AllLayers,
                    16,
                    {}}));

TEST_F(PhysicsQueryTest, CapacityLimitsTheCountAndNothingBeyondIsWritten) {
    Collider* found[8] = {};
    // All eight boxes lie in this volume, so the 5 comes from the capacity. Which five are
    // returned is left open.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vec3(3.5f, 0, 0), Vec3(4, 1, 1), found, 5), 5);
    EXPECT_EQ(found[5], nullptr);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vec3(3.5f, 0, 0), Vec3(4, 1, 1), found, 0), 0);
}

TEST_F(PhysicsQueryTest, RaycastReportsPointNormalDistanceAndCollider) {
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out in world units: from -5 to the
    // face at -0.25 is 4.75, not half of that.
    ASSERT_TRUE(Physics::Raycast(Vec3(-5, 0, 0), Vec3(2, 0, 0), hit));
    EXPECT_EQ(hit.collider.Get(), boxes[0]);
    EXPECT_NEAR(hit.point.x, -0.25f, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), hit, 100, 1 << 3));
    EXPECT_EQ(hit.collider.Get(), boxes[1]);
    // 4.7 ends just short of the face at 4.75.
    EXPECT_FALSE(Physics::Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), hit, 4.7f));
    // A direction of zero length hits nothing.
    EXPECT_FALSE(Physics::Raycast(Vec3(-5, 0, 0), Vec3(0, 0, 0), hit));
}

TEST_F(PhysicsQueryTest, RaycastNonAllocFillsUpToCapacityOnTheMaskedLayers) {
    RaycastHit hits[8];
    EXPECT_EQ(Physics::RaycastNonAlloc(Vec3(-1, 0, 0), Vec3(1, 0, 0), hits, 8), 8);
    EXPECT_EQ(Physics::RaycastNonAlloc(Vec3(-1, 0, 0), Vec3(1, 0, 0), hits, 3), 3);
    // The mask leaves boxes 1, 3, 5 and 7.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vec3(-1, 0, 0), Vec3(1, 0, 0), hits, 8, 100, 1 << 3), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hits[i].collider->gameObject()->layer, 3);
    // The ray ends at x = 2, past the near face of box 2 at 1.75 and before that of box 3 at 2.75.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vec3(-1, 0, 0), Vec3(1, 0, 0), hits, 8, 3.0f), 3);
}

TEST_F(PhysicsQueryTest, TriggersAndConcaveMeshesAreFound) {
    GameObject* t = GameObject::Create("Trigger");
    t->transform()->SetPosition(Vec3(0, 5, 0));
    auto* trigger = t->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    GameObject* m = GameObject::Create("Mesh");
    m->transform()->SetPosition(Vec3(0, 10, 0));
    auto* mesh = m->AddComponent<MeshCollider>();
    // The mesh is not made convex, so it is tested as triangles. The query box below is set across
    // the cube's corner at 0.5, 10.5, where it meets the surface and does not depend on the inside
    // being solid.
    mesh->SetMesh(Primitives::Cube());

    Collider* found[4] = {};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vec3(0, 5.2f, 0), 0.1f, found, 4), 1);
    EXPECT_EQ(found[0], trigger);
    ASSERT_EQ(Physics::OverlapBoxNonAlloc(Vec3(0.45f, 10.45f, 0), Vec3(0.1f), found, 4), 1);
    EXPECT_EQ(found[0], mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.Get(), mesh);
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, StaticCollidersFollowTheirObjectsAfterAFrame) {
    boxes[0]->transform()->SetPosition(Vec3(0, 0, 20));
    // The move reaches the static collider during the frame; the ray then looks for it at its new
    // place, where no other box stands.
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 20), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.Get(), boxes[0]);
}

TEST_F(PhysicsQueryTest, ScaledObjectsScaleTheirColliders) {
    boxes[0]->transform()->SetLocalScale(Vec3(4, 1, 1));
    boxes[0]->SetSize(Vec3(0.5f));  // refresh picks up the new scale
    Collider* found[4] = {};
    // Scaled by 4, the box spans -1 to 1 along x and holds this sphere; at its former size it
    // would end at -0.25.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vec3(-0.9f, 0, 0), 0.05f, found, 4), 1);
}

}  // namespace
