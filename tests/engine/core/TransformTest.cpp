/*
 * Checks rotation order, parent chains, reparenting and rectangle layout by building small
 * hierarchies in the fixture's world. A test sets some local, world or anchor values and compares
 * the ones derived from them, within a tolerance, against numbers worked out by hand. Reparenting
 * and layout run as parameterised tests, so a new situation there is a new table entry.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine/RectTransform.h"
#include "engine/core/CoreTest.h"

using namespace eng;

namespace coretest {
namespace {

// Every component must be within eps on its own; this is not a distance.
bool Close(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}
bool Close(const Vec2& a, const Vec2& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}
// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between the two, so this limit lets through about half a degree.
bool SameRotation(const Quat& a, const Quat& b) {
    return std::abs(glm::dot(a, b)) > 1 - 1e-5f;
}

TEST(EulerTest, AnglesApplyZThenXThenY) {
    // Z first turns +X to +Y, X then tips +Y to +Z, Y finally swings +Z to +X.
    EXPECT_TRUE(Close(EulerToQuat({90, 90, 90}) * Vec3(1, 0, 0), Vec3(1, 0, 0)));
    EXPECT_TRUE(Close(EulerToQuat({90, 0, 0}) * Vec3(0, 0, 1), Vec3(0, -1, 0)));
    EXPECT_TRUE(Close(EulerToQuat({0, 90, 0}) * Vec3(0, 0, 1), Vec3(1, 0, 0)));
    EXPECT_TRUE(Close(EulerToQuat({0, 0, 90}) * Vec3(1, 0, 0), Vec3(0, 1, 0)));
    // X sends +Z to -Y, which the later turn about Y leaves alone. With Y applied first the result
    // would be +X.
    EXPECT_TRUE(Close(EulerToQuat({90, 90, 0}) * Vec3(0, 0, 1), Vec3(0, -1, 0)));
}

// Angles need not come back as they went in, but the rotation must, and each angle must lie in [0,
// 360).
TEST(EulerTest, AnglesRoundTrip) {
    // 89.5, 89.9 and 270.5 come close to the poles at 90 and 270 without reaching them; the last
    // two entries sit exactly on a pole.
    const Vec3 angles[] = {{0, 0, 0},         {10, 20, 30},    {45, 200, 300},
                           {330, 15, 359},    {89.5f, 30, 60}, {270.5f, 10, 20},
                           {89.9f, 100, 250}, {90, 40, 0},     {270, 0, 0}};
    for (const Vec3& e : angles) {
        const Vec3 back = QuatToEuler(EulerToQuat(e));
        EXPECT_TRUE(SameRotation(EulerToQuat(back), EulerToQuat(e))) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // At X = 90 or 270 the Y and Z turns share an axis, so many pairs give the same rotation
        // and only the rotation can be compared. Both values leave 90 after fmod, giving 0 here;
        // 89.9 gives 0.1 and is still compared angle by angle.
        const bool gimbal = std::abs(std::fmod(e.x, 180.0f) - 90.0f) < 1e-3f;
        if (!gimbal) {
            // Looser than the default tolerance, since float angles lose precision near the poles.
            EXPECT_TRUE(Close(back, e, 1e-2f))
                << e.x << "," << e.y << "," << e.z << " -> " << back.x << "," << back.y << "," << back.z;
        }
    }
}

using TransformTest = CoreTest;

// The parent sits at (10, 0, 0), turned 90 degrees about Y and scaled by 2.
struct ReparentCase {
    // Also becomes the test's name suffix, so it may hold only characters that are valid there.
    const char* name;
    bool keepWorld;
};

class ReparentTest : public CoreTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, KeepsWorldOrLocalValues) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale(Vec3(2));
    GameObject* o = GameObject::Create("O");
    o->transform()->SetPosition({1, 2, 3});
    o->transform()->SetLocalEulerAngles({0, 0, 30});
    o->transform()->SetLocalScale(Vec3(4));
    // Taken before the parent is set, as the reference for the world-keeping case.
    const Vec3 wp = o->transform()->position();
    const Quat wr = o->transform()->rotation();

    o->transform()->SetParent(parent->transform(), GetParam().keepWorld);
    EXPECT_EQ(o->transform()->parent(), parent->transform());
    // Only the parent is left as a root: gaining a parent takes the object off the world's root
    // list.
    EXPECT_EQ(w.world.Roots().size(), 1u);
    if (GetParam().keepWorld) {
        EXPECT_TRUE(Close(o->transform()->position(), wp));
        EXPECT_TRUE(SameRotation(o->transform()->rotation(), wr));
        EXPECT_TRUE(Close(o->transform()->lossyScale(), Vec3(4)));
        // A world scale of 4 under a parent scaled by 2 needs a local scale of 2.
        EXPECT_TRUE(Close(o->transform()->localScale(), Vec3(2)));
    } else {
        EXPECT_TRUE(Close(o->transform()->localPosition(), {1, 2, 3}));
        EXPECT_TRUE(Close(o->transform()->localEulerAngles(), {0, 0, 30}));
        // The local point (1, 2, 3) is scaled to (2, 4, 6), turned to (6, 4, -2) and moved to (16,
        // 4, -2).
        EXPECT_TRUE(Close(o->transform()->position(), parent->transform()->TransformPoint({1, 2, 3})));
        EXPECT_TRUE(Close(o->transform()->lossyScale(), Vec3(8)));
    }
    // Both cases detach with world values kept. Only the first can be compared with wp afterwards,
    // because in the other the object had already moved when it was attached.
    o->transform()->SetParent(nullptr, true);
    EXPECT_EQ(o->transform()->parent(), nullptr);
    EXPECT_EQ(w.world.Roots().size(), 2u);
    if (GetParam().keepWorld) {
        EXPECT_TRUE(Close(o->transform()->position(), wp));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReparentTest,
                         ::testing::Values(ReparentCase{"KeepWorld", true}, ReparentCase{"KeepLocal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    a->transform()->SetPosition({0, 1, 0});
    a->transform()->SetLocalEulerAngles({0, 90, 0});
    b->transform()->SetLocalPosition({0, 0, 2});
    // The quarter turn about Y takes b's offset (0, 0, 2) to (2, 0, 0), and a's position adds 1 in
    // Y.
    EXPECT_TRUE(Close(b->transform()->position(), {2, 1, 0}));
    EXPECT_TRUE(Close(b->transform()->forward(), {1, 0, 0}));
    EXPECT_TRUE(Close(a->transform()->InverseTransformPoint(b->transform()->position()), {0, 0, 2}));
    b->transform()->SetPosition({0, 1, 5});
    // Relative to a the new position is (0, 0, 5); undoing a's turn takes +Z to -X.
    EXPECT_TRUE(Close(b->transform()->localPosition(), {-5, 0, 0}));
    // The target lies straight along world +Z, so b's local rotation has to cancel the turn it
    // inherits from a.
    b->transform()->LookAt({0, 1, 10});
    EXPECT_TRUE(Close(b->transform()->forward(), {0, 0, 1}));
}

// Chains deeper than the ancestor buffer the world matrix is composed in (64) must still count
// every level, the cached and the direct paths alike.
TEST_F(TransformTest, DeepChainsCountEveryLevel) {
    // One below, at and above the buffer size, then a depth several times larger.
    for (int depth : {63, 64, 65, 200}) {
        Transform* parent = nullptr;
        GameObject* leaf = nullptr;
        for (int i = 0; i < depth; ++i) {
            leaf = GameObject::Create("Link", parent);
            leaf->transform()->SetLocalPosition({1, 0, 0});
            parent = leaf->transform();
        }
        // Each link adds 1 in X, so a skipped level shows up as a smaller X.
        EXPECT_TRUE(Close(leaf->transform()->position(), {float(depth), 0, 0})) << "depth " << depth;
        EXPECT_TRUE(Close(Vec3(leaf->transform()->localToWorldMatrix()[3]), {float(depth), 0, 0}))
            << "depth " << depth;
    }
}

TEST_F(TransformTest, ReparentingRefusesCyclesAndKeepsSiblingOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    // b is a's child, so this request would close a loop; it is ignored and a stays a root.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    GameObject* c = GameObject::Create("C", a->transform());
    GameObject* d = GameObject::Create("D", a->transform());
    // The children were B, C, D and are now D, B, C.
    d->transform()->SetSiblingIndex(0);
    EXPECT_EQ(a->transform()->GetChild(0), d->transform());
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 2);
    // The order becomes D, C, B.
    b->transform()->SetAsLastSibling();
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(a->transform()->Find("B"), b->transform());
    EXPECT_EQ(a->transform()->Find("Nope"), nullptr);
}

// Layout inside a 200 x 100 parent rectangle whose pivot is its centre.
struct RectTransformCase {
    const char* name;
    // Anchors are fractions of the parent's rectangle, and the pivot is a fraction of the child's
    // own. sizeDelta is added to the span between the anchors, so it is the whole size when they
    // coincide and may be negative when they are apart.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 size, position;  // expected rectangle size and pivot position in the parent's space
};

class RectLayoutTest : public CoreTest, public ::testing::WithParamInterface<RectTransformCase> {};

TEST_P(RectLayoutTest, PlacesTheRectangleLikeADesignerExpects) {
    const RectTransformCase& c = GetParam();
    GameObject* parent = GameObject::Create("Canvas", nullptr, true);
    // A root rectangle has no parent to be measured against, so its size is given directly.
    parent->rectTransform()->rootSize = {200, 100};
    GameObject* child = GameObject::Create("Child", parent->transform(), true);
    RectTransform* rt = child->rectTransform();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    EXPECT_TRUE(Close(rt->RectSize(), c.size));
    EXPECT_TRUE(Close(rt->LayoutPosition(), c.position));
    // The fields above were assigned directly, so reading the local position has to take the
    // layout into account.
    EXPECT_TRUE(Close(Vec2(rt->localPosition()), c.position));
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right. World corners can be compared with
    // parent-space values because the canvas was left at the origin. For BottomRightCorner they
    // are (15, -45) and (95, -5).
    EXPECT_TRUE(Close(Vec2(corners[0]), c.position - c.pivot * c.size));
    EXPECT_TRUE(Close(Vec2(corners[2]), c.position + (Vec2(1) - c.pivot) * c.size));
}

// In StretchedAcross the anchors span the full width, so the size is 200 - 20 by 0 + 30. The pivot
// is on the left edge, so its X is -100 + 10 = -90.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        RectTransformCase{
            "Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {40, 20}, {0, 0}},
        RectTransformCase{
            "Moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -5}, {40, 20}, {40, 20}, {10, -5}},
        RectTransformCase{
            "BottomRightCorner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {80, 40}, {80, 40}, {95, -45}},
        RectTransformCase{
            "TopLeftPivotCentre", {0, 1}, {0, 1}, {0.5f, 0.5f}, {20, -10}, {40, 20}, {40, 20}, {-80, 40}},
        RectTransformCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {180, 90}, {0, 0}},
        RectTransformCase{
            "StretchedAcross", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {10, 0}, {-20, 30}, {180, 30}, {-90, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    GameObject* parent = GameObject::Create("Canvas", nullptr, true);
    parent->rectTransform()->rootSize = {200, 100};
    RectTransform* rt = GameObject::Create("Panel", parent->transform(), true)->rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // Off centre on both axes, so moving one edge has to change the anchored position as well as
    // the size delta.
    rt->pivot = {0.25f, 0.75f};
    rt->SetOffsetMin({10, 20});
    EXPECT_TRUE(Close(rt->offsetMin(), {10, 20}));
    rt->SetOffsetMax({-30, -40});
    EXPECT_TRUE(Close(rt->offsetMax(), {-30, -40}));
    EXPECT_TRUE(Close(rt->offsetMin(), {10, 20}));
    // The lower edge moves again once the upper one is set, to show that the upper one stays put
    // in this order too.
    rt->SetOffsetMin({0, 0});
    EXPECT_TRUE(Close(rt->offsetMax(), {-30, -40}));
    rt->SetOffsetMin({10, 20});
    // Inset 10 left, 20 bottom, 30 right, 40 top in a 200 x 100 parent.
    EXPECT_TRUE(Close(rt->RectSize(), {160, 40}));
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // The parent's corners are (-100, -50) and (100, 50); the insets bring them to (-90, -30) and
    // (70, 10).
    EXPECT_TRUE(Close(Vec2(corners[0]), {-90, -30}));
    EXPECT_TRUE(Close(Vec2(corners[2]), {70, 10}));
}

TEST_F(TransformTest, SettingARectsLocalPositionMovesItsAnchoredPosition) {
    GameObject* parent = GameObject::Create("Canvas", nullptr, true);
    parent->rectTransform()->rootSize = {200, 100};
    RectTransform* rt = GameObject::Create("Dot", parent->transform(), true)->rectTransform();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->SetLocalPosition({-50, 0, 3});
    // The anchor is the parent's corner at (-100, -50), and (-50, 0) lies (50, 50) from it. The
    // anchored position has no depth, so the Z of 3 must survive separately.
    EXPECT_TRUE(Close(rt->anchoredPosition, {50, 50}));
    EXPECT_TRUE(Close(rt->localPosition(), {-50, 0, 3}));
}

}  // namespace
}  // namespace coretest
