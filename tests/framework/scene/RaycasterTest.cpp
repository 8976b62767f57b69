/*
 * Checks that a Raycaster turns its direction by its object's rotation and respects its length and
 * layer mask, both in a frame's update and in a direct Cast call. The fixture builds the boxes,
 * Make configures the caster, and a table compares the first result and the normal with the
 * scene's geometry. Empty result entries are recognised by a zero point, and the normal expected
 * without a hit is up. The separate tests cover a hit at the origin and an array smaller than the
 * number of hits.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "framework/scene/Raycaster.h"
#include "support/TestSupport.h"

using eng::GameObject;
using eng::Vec3;
using fw::Raycaster;

namespace {

using testsupport::everyLayer;

// A floor slab (layer 1, top at y = 0), a ramp tilted 30 degrees about z (layer 2) centred at
// (10, 0, 0), and a wall (layer 1) whose face is the plane x = 5.
class RaycasterTest : public ::testing::Test {
  protected:
    testsupport::WorldFixture w;
    // Members are initialised in declaration order, so this object is created only after the
    // WorldFixture above it.
    GameObject* casterObject = GameObject::Create("Caster");

    RaycasterTest() {
        Box("Floor", 1, {0, -0.5f, 0}, {0, 0, 0}, {4, 1, 4});
        Box("Ramp", 2, {10, 0, 0}, {0, 0, 30}, {4, 0.2f, 4});
        Box("Wall", 1, {5.5f, 3, 0}, {0, 0, 0}, {1, 2, 1});
    }
    // The layer is an index, while a caster's mask holds bits: layer 2 is matched by 1 << 2.
    static void Box(const char* name, int layer, Vec3 at, Vec3 euler, Vec3 size) {
        GameObject* g = GameObject::Create(name);
        g->layer = layer;
        g->transform()->SetPosition(at);
        g->transform()->SetEulerAngles(euler);
        g->AddComponent<eng::BoxCollider>()->SetSize(size);
    }
    Raycaster* Make(Vec3 at, Vec3 euler, Vec3 direction, float length, int mask, int resultSize = 5) {
        // The object stays inactive while the component is added and filled in, so the Raycaster
        // first becomes active with its final resultSize and other fields. Each call adds another
        // Raycaster to the same object.
        casterObject->SetActive(false);
        casterObject->transform()->SetPosition(at);
        casterObject->transform()->SetEulerAngles(euler);
        auto* r = casterObject->AddComponent<Raycaster>();
        r->direction = direction;
        r->length = length;
        r->mask = mask;
        r->resultSize = resultSize;
        casterObject->SetActive(true);
        return r;
    }
};

struct CastCase {
    const char* what;
    Vec3 at, euler, direction;
    float length;
    int mask;
    const char* hit;  // nullptr: no hit
    Vec3 normal;      // what GetNormal gives
};

class CastTable : public RaycasterTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastTable, CastsInTheObjectsFrameEveryFrame) {
    const CastCase& c = GetParam();
    Raycaster* r = Make(c.at, c.euler, c.direction, c.length, c.mask);
    w.Frames(1);  // the cast runs in Update
    // Read before the direct Cast below, so a hit found here comes from the frame's own cast.
    const eng::RaycastHit& first = r->Results()[0];
    if (c.hit) {
        ASSERT_TRUE(first.collider) << c.what;
        EXPECT_EQ(first.collider->gameObject()->name, c.hit) << c.what;
    } else {
        EXPECT_EQ(first.point, Vec3(0)) << c.what;
    }
    EXPECT_EQ(r->Cast(), c.hit != nullptr) << c.what;
    const Vec3 n = r->GetNormal();
    EXPECT_NEAR(n.x, c.normal.x, 1e-4f) << c.what;
    EXPECT_NEAR(n.y, c.normal.y, 1e-4f) << c.what;
    EXPECT_NEAR(n.z, c.normal.z, 1e-4f) << c.what;
}

const Vec3 down(0, -1, 0), up(0, 1, 0), still(0);
// Sine and cosine of the ramp's 30 degrees: up turned by that angle about z is (-0.5, 0.866, 0).
const float s30 = 0.5f, c30 = 0.8660254f;
// In the wall case, turning (0, -1, 0) by 90 degrees about z gives (1, 0, 0), so the ray from x =
// 4 meets the face at x = 5 after 1 of its 2 units.
INSTANTIATE_TEST_SUITE_P(
    Rays, CastTable,
    ::testing::Values(
        CastCase{"straight down onto the floor", {1, 0.3f, 1}, still, down, 0.5f, everyLayer, "Floor", up},
        CastCase{"too short to reach", {1, 0.6f, 1}, still, down, 0.5f, everyLayer, nullptr, up},
        CastCase{"floor's layer not in the mask", {1, 0.3f, 1}, still, down, 0.5f, 1 << 2, nullptr, up},
        CastCase{"empty mask", {1, 0.3f, 1}, still, down, 0.5f, 0, nullptr, up},
        CastCase{"turned 90 degrees about z, the default direction goes along +x",
                 {4, 3, 0},
                 {0, 0, 90},
                 down,
                 2,
                 everyLayer,
                 "Wall",
                 {-1, 0, 0}},
        CastCase{
            "onto the ramp: its tilted normal", {10, 1, 0}, still, down, 3, 1 << 2, "Ramp", {-s30, c30, 0}},
        CastCase{"local direction up, object upside down",
                 {1, 0.3f, 1},
                 {180, 0, 0},
                 up,
                 0.5f,
                 everyLayer,
                 "Floor",
                 up}));

TEST_F(RaycasterTest, AHitExactlyAtTheWorldOriginReadsAsEmpty) {
    // The floor's top face passes through (0, 0, 0): the hit is real, yet the array marks empty
    // entries by that very point.
    Raycaster* r = Make({0, 0.3f, 0}, still, down, 1, everyLayer);
    EXPECT_TRUE(r->Cast());
    EXPECT_EQ(r->Results()[0].point, Vec3(0));
    EXPECT_EQ(r->GetNormal(), up);
    // Moved off the origin, the same floor gives its normal through a real hit point.
    casterObject->transform()->SetPosition(Vec3(0, 0.3f, 0.5f));
    EXPECT_TRUE(r->Cast());
    EXPECT_NEAR(r->Results()[0].point.z, 0.5f, 1e-5f);
}

TEST_F(RaycasterTest, HitsFillTheArrayUpToItsSizeAndStaleOnesAreEmptied) {
    Box("Upper", 1, {1, 2, 1}, still, {1, 0.2f, 1});
    Box("Middle", 1, {1, 1, 1}, still, {1, 0.2f, 1});
    // Three boxes lie under this ray (Upper, Middle and Floor) but the array holds two, so both
    // entries must be filled. Which two hits they are is left open.
    Raycaster* r = Make({1, 5, 1}, still, down, 10, everyLayer, 2);
    ASSERT_EQ(r->Results().size(), 2u);
    ASSERT_TRUE(r->Cast());
    for (const eng::RaycastHit& hit : r->Results()) EXPECT_TRUE(hit.collider);
    // The ray now ends at y = 4.5, well above Upper's top at 2.1, so both earlier hits have to be
    // cleared.
    r->SetLength(0.5f);
    EXPECT_FALSE(r->Cast());
    for (const eng::RaycastHit& hit : r->Results()) EXPECT_EQ(hit.point, Vec3(0));
    EXPECT_EQ(r->GetNormal(), up);
}

}  // namespace
