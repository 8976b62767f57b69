/*
 * Checks helpers that stretch a UI rectangle over its parent, inset single edges and set its
 * depth. The fixture makes a 400x300 canvas with a child panel, and tests compare world corners,
 * offsets or local values after each call. Edge setters are applied to a panel that already fills
 * its parent, so their expected offsets follow directly from the insets. The setters return the
 * rectangle they were given, which allows nested calls.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "framework/ui/UiRectExtensions.h"
#include "support/TestSupport.h"

using eng::Vec2;
using eng::Vec3;
using fw::UiRectExtensions;

namespace {

class UiRectExtensionsTest : public ::testing::Test {
  protected:
    // The members declared below are initialised before this body runs, in their order: the world
    // first, then the canvas, then the panel that needs the canvas as its parent. Moving the
    // canvas off the origin makes a panel placed at the world origin fail the corner checks.
    UiRectExtensionsTest() {
        canvas->rootSize = {400, 300};
        canvas->sizeDelta = {400, 300};
        canvas->SetLocalPosition({7, -3, 0});
    }
    testsupport::WorldFixture w;
    eng::RectTransform* canvas = eng::GameObject::Create("Canvas", nullptr, true)->rectTransform();
    eng::RectTransform* rt = eng::GameObject::Create("Panel", canvas, true)->rectTransform();

    // Compares in world space, so leftover scale, rotation or depth shows up as well as a wrong
    // rectangle. The tolerance of 0.001 allows for float rounding in the transforms.
    void ExpectCornersOf(const eng::RectTransform& actual, const eng::RectTransform& expected) {
        Vec3 a[4], e[4];
        actual.GetWorldCorners(a);
        expected.GetWorldCorners(e);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(a[i][k], e[i][k], 1e-3) << "corner " << i << " axis " << k;
    }
};

// The state a panel is put into before the call; the expected result is the same for every state.
struct RectState {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float z;
    Vec3 scale, euler;
};

// The fixture is not parameterised itself, so the parameter interface is mixed in here and the
// plain TEST_F tests can share the same setup.
class SetFullScreen : public UiRectExtensionsTest, public ::testing::WithParamInterface<RectState> {};

TEST_P(SetFullScreen, CoversTheParentExactly) {
    const RectState& s = GetParam();
    rt->anchorMin = s.anchorMin;
    rt->anchorMax = s.anchorMax;
    rt->pivot = s.pivot;
    rt->anchoredPosition = s.anchoredPosition;
    rt->sizeDelta = s.sizeDelta;
    // Runs after the layout fields and writes back the current x and y, so only the depth changes.
    rt->SetLocalPosition({rt->localPosition().x, rt->localPosition().y, s.z});
    rt->SetLocalScale(s.scale);
    rt->SetLocalEulerAngles(s.euler);

    UiRectExtensions::SetFullScreen(*rt);

    ExpectCornersOf(*rt, *canvas);
    EXPECT_EQ(rt->offsetMin(), Vec2(0));
    EXPECT_EQ(rt->offsetMax(), Vec2(0));
    EXPECT_EQ(rt->localPosition().z, 0);
    EXPECT_EQ(rt->localScale(), Vec3(1));
    EXPECT_EQ(rt->localRotation(), eng::Quat(1, 0, 0, 0));
}

// The second case upsets anchors, pivot, position, size, depth, scale and rotation together; the
// third already has stretched anchors but keeps insets, depth and a tilt.
INSTANTIATE_TEST_SUITE_P(
    Rects, SetFullScreen,
    ::testing::Values(
        RectState{
            "Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, 0, {1, 1, 1}, {0, 0, 0}},
        RectState{"OffsetPivotAndMoved",
                  {0.2f, 0.1f},
                  {0.3f, 0.9f},
                  {0, 1},
                  {-40, 25},
                  {10, -30},
                  12,
                  {2, 0.5f, 1},
                  {0, 0, 30}},
        RectState{"StretchedWithInsets",
                  {0, 0},
                  {1, 1},
                  {0.5f, 0.5f},
                  {5, 5},
                  {-20, -60},
                  -4,
                  {1, 1, 1},
                  {10, 20, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
    const char* name;
    // Points to one of the static edge setters, so a single test body serves all four.
    eng::RectTransform& (*setter)(eng::RectTransform&, float);
    Vec2 offsetMin, offsetMax;
};

class EdgeInset : public UiRectExtensionsTest, public ::testing::WithParamInterface<EdgeCase> {};

// Each setter pulls exactly its own edge 20 units inwards and leaves the other three where they were.
TEST_P(EdgeInset, MovesOnlyItsEdgeInwards) {
    UiRectExtensions::SetFullScreen(*rt);
    // Four different insets give offsets (5, 8) and (-6, -7), so a setter that touches a wrong
    // edge cannot go unnoticed.
    UiRectExtensions::Left(*rt, 5);
    UiRectExtensions::Right(*rt, 6);
    UiRectExtensions::Top(*rt, 7);
    UiRectExtensions::Bottom(*rt, 8);

    eng::RectTransform& returned = GetParam().setter(*rt, 20);

    EXPECT_EQ(&returned, rt);
    EXPECT_EQ(rt->offsetMin(), GetParam().offsetMin);
    EXPECT_EQ(rt->offsetMax(), GetParam().offsetMax);
    const Vec2 size = rt->RectSize();
    // In the Left case the width is 400 - 6 - 20 = 374 and the height 300 - 7 - 8 = 285.
    EXPECT_FLOAT_EQ(size.x, 400 + GetParam().offsetMax.x - GetParam().offsetMin.x);
    EXPECT_FLOAT_EQ(size.y, 300 + GetParam().offsetMax.y - GetParam().offsetMin.y);
}

// Right and top insets appear as negative offsets, since offsetMax is measured from the parent's
// upper right corner and inwards points down and left.
INSTANTIATE_TEST_SUITE_P(Rects, EdgeInset,
                         ::testing::Values(EdgeCase{"Left", &UiRectExtensions::Left, {20, 8}, {-6, -7}},
                                           EdgeCase{"Right", &UiRectExtensions::Right, {5, 8}, {-20, -7}},
                                           EdgeCase{"Top", &UiRectExtensions::Top, {5, 8}, {-6, -20}},
                                           EdgeCase{"Bottom", &UiRectExtensions::Bottom, {5, 20}, {-6, -7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRectExtensionsTest, RightInsetKeepsTheLeftEdgeInPlace) {
    UiRectExtensions::SetFullScreen(*rt);
    Vec3 before[4], after[4];
    rt->GetWorldCorners(before);
    UiRectExtensions::Right(*rt, 20);
    rt->GetWorldCorners(after);
    // Corner 0 lies on the left edge and corner 2 on the right, so only the second may move.
    EXPECT_NEAR(after[0].x, before[0].x, 1e-3);
    EXPECT_NEAR(after[2].x, before[2].x - 20, 1e-3);
    EXPECT_NEAR(after[2].y, before[2].y, 1e-3);
}

TEST_F(UiRectExtensionsTest, ChainedSettersActOnTheSameRect) {
    UiRectExtensions::SetFullScreen(*rt);
    // Left runs first and hands its reference to Top; both insets must end up on the one panel.
    UiRectExtensions::Top(UiRectExtensions::Left(*rt, 10), 30);
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 0));
    EXPECT_EQ(rt->offsetMax(), Vec2(0, -30));
}

TEST_F(UiRectExtensionsTest, SetPosZKeepsTheLayout) {
    rt->anchoredPosition = {13, -9};
    // An off-centre position, so a depth write that reset x or y would be seen.
    const Vec3 before = rt->localPosition();
    UiRectExtensions::SetPosZ(*rt, 42);
    EXPECT_EQ(rt->localPosition(), Vec3(before.x, before.y, 42));
    EXPECT_EQ(rt->anchoredPosition, Vec2(13, -9));
}

}  // namespace
