/*
 * Checks where UI rectangles land on the screen and what the UI draw list makes of them. The
 * layout tests build a canvas in a world of a chosen screen size, place rectangles by anchors,
 * pivot and offsets, and compare the screen rectangle with values worked out by hand. The draw
 * list tests add images, call Collect, and then inspect vertices, batches and the result that
 * tells whether an overlay hides everything below it. Screen coordinates start at the lower left
 * with y up, and a rectangle is given as x, y, width and height.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDrawList.h"

using namespace eng;

namespace {

// One screen against the 1080x1920 reference. `match` 0 follows the width ratio and 1 the height
// ratio; `canvasSize` is the screen size divided by `scale`.
struct ScalerCase {
    const char* name;
    int screenW, screenH;
    float match;
    float scale;
    glm::vec2 canvasSize;
};

class CanvasScalerTest : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScalerTest, PortraitReferenceScalesByLogBlend) {
    const ScalerCase& c = GetParam();
    uitest::UiWorld w(c.screenW, c.screenH);
    Canvas* canvas = w.MakeCanvas("Canvas", 0, {1080, 1920}, c.match);
    // The blend is made on logarithms, which equals widthRatio^(1 - match) * heightRatio^match.
    // For 1920x1080 at 0.5 that is sqrt(1.7778 * 0.5625) = 1, where a plain average of the ratios
    // would give about 1.17.
    EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4f);
    const glm::vec2 size = canvas->rectTransform()->RectSize();
    EXPECT_NEAR(size.x, c.canvasSize.x, 0.05f);
    EXPECT_NEAR(size.y, c.canvasSize.y, 0.05f);
    // The root rectangle covers the screen exactly.
    const glm::vec4 r = RectTransformUtility::GetScreenRect(canvas->rectTransform());
    EXPECT_NEAR(r.x, 0.0f, 1e-3f);
    EXPECT_NEAR(r.y, 0.0f, 1e-3f);
    EXPECT_NEAR(r.z, float(c.screenW), 1e-2f);
    EXPECT_NEAR(r.w, float(c.screenH), 1e-2f);
}

// Matching width on 1920x1080 gives scale 1.7778, so the canvas is 1080 wide and 1080 / 1.7778 =
// 607.5 high. Matching height gives 0.5625 and a width of 1920 / 0.5625 = 3413.333. On 720x1280
// both ratios are 2/3, so `match` makes no difference there.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalerTest,
    ::testing::Values(
        ScalerCase{"LandscapeMatchWidth", 1920, 1080, 0.0f, 1920.0f / 1080.0f, {1080.0f, 607.5f}},
        ScalerCase{"LandscapeMatchHeight", 1920, 1080, 1.0f, 1080.0f / 1920.0f, {3413.333f, 1920.0f}},
        ScalerCase{"LandscapeHalfway", 1920, 1080, 0.5f, 1.0f, {1920.0f, 1080.0f}},
        ScalerCase{"SmallPortraitMatchWidth", 720, 1280, 0.0f, 2.0f / 3.0f, {1080.0f, 1920.0f}},
        ScalerCase{"SmallPortraitMatchHeight", 720, 1280, 1.0f, 2.0f / 3.0f, {1080.0f, 1920.0f}},
        ScalerCase{"ReferenceScreen", 1080, 1920, 0.3f, 1.0f, {1080.0f, 1920.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RectCase {
    const char* name;
    // The size is the anchor span plus `sizeDelta`, and `anchoredPosition` moves the pivot away
    // from its reference point between the anchors.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec4 canvasRect;  // expected x, y, w, h in canvas units
};

class UiRectLayoutTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(UiRectLayoutTest, ScreenRectFollowsAnchorsOnScaledCanvas) {
    const RectCase& c = GetParam();
    uitest::UiWorld w(720, 1280);  // canvas 1080x1920 at scale 2/3
    Canvas* canvas = w.MakeCanvas();
    GameObject* o = w.MakeRect("R", canvas->gameObject(), c.anchoredPosition, c.sizeDelta, c.anchorMin,
                               c.anchorMax, c.pivot);
    const glm::vec4 r = RectTransformUtility::GetScreenRect(o->rectTransform());
    // Expected rectangles are written in canvas units, so position and size are both multiplied by
    // the scale to get pixels.
    const float s = 2.0f / 3.0f;
    EXPECT_NEAR(r.x, c.canvasRect.x * s, 1e-2f);
    EXPECT_NEAR(r.y, c.canvasRect.y * s, 1e-2f);
    EXPECT_NEAR(r.z, c.canvasRect.z * s, 1e-2f);
    EXPECT_NEAR(r.w, c.canvasRect.w * s, 1e-2f);
}

// Stretched: the size is 1080 - 40 by 1920 - 60, which is 1040x1860, and the pivot sits at (540 -
// 10, 960 - 10) = (530, 950), so the lower-left corner is (530 - 520, 950 - 930) = (10, 20).
// TopStretchedBar: the width is 1080 - 100 = 980 and the pivot is on the top edge at y = 1920 - 20
// = 1900, so the bar starts at y = 1900 - 150 = 1750. BottomRightCorner: the pivot is at (1030,
// 100) and the rectangle extends 200 to the left, to x = 830.
INSTANTIATE_TEST_SUITE_P(
    Rects, UiRectLayoutTest,
    ::testing::Values(
        // Stretched with offsetMin (10, 20) and offsetMax (-30, -40).
        RectCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 1040, 1860}},
        RectCase{"BottomRightCorner", {1, 0}, {1, 0}, {1, 0}, {-50, 100}, {200, 100}, {830, 100, 200, 100}},
        RectCase{
            "Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}, {390, 910, 300, 100}},
        RectCase{"TopStretchedBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-100, 150}, {50, 1750, 980, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasLayout, NestedRectsAndRotation) {
    // The screen equals the reference size, so the scale is 1 and canvas units are pixels.
    uitest::UiWorld w(1080, 1920);
    Canvas* canvas = w.MakeCanvas();
    GameObject* panel = w.MakeRect("Panel", canvas->gameObject(), {100, 200}, {400, 400});
    // With a zero `sizeDelta` the child's size comes from its anchors alone: half of the panel's
    // 400 in width and all of it in height.
    GameObject* child = w.MakeRect("Child", panel, {0, 0}, {0, 0}, {0, 0}, {0.5f, 1});
    // The child stretches over the panel's left half: panel spans x 440..840, y 960..1360.
    glm::vec4 r = RectTransformUtility::GetScreenRect(child->rectTransform());
    EXPECT_NEAR(r.x, 440.0f, 1e-3f);
    EXPECT_NEAR(r.y, 960.0f, 1e-3f);
    EXPECT_NEAR(r.z, 200.0f, 1e-3f);
    EXPECT_NEAR(r.w, 400.0f, 1e-3f);
    EXPECT_EQ(RectTransformUtility::GetScreenCenter(panel->rectTransform()), glm::vec2(640, 1160));

    // Positive z turns counter-clockwise, so the side that pointed left now points down. The
    // child's width and height swap to 400x200.
    panel->transform()->SetLocalEulerAngles({0, 0, 90});
    // A quarter turn about the panel's centre moves the left half to the bottom half.
    r = RectTransformUtility::GetScreenRect(child->rectTransform());
    EXPECT_NEAR(r.x, 440.0f, 1e-2f);
    EXPECT_NEAR(r.y, 960.0f, 1e-2f);
    EXPECT_NEAR(r.z, 400.0f, 1e-2f);
    EXPECT_NEAR(r.w, 200.0f, 1e-2f);
    // The rotated child covers y 960 to 1160, so 1000 is inside it and 1300 is in the other half
    // of the panel.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(child->rectTransform(), {640, 1000}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child->rectTransform(), {640, 1300}));
}

TEST(CanvasLayout, RectOutsideAnyCanvasHasNoScreenRect) {
    uitest::UiWorld w;
    GameObject* o = GameObject::Create("Loose", nullptr, false);
    GameObject* r = uitest::UiWorld::MakeRect("R", o, {0, 0}, {10, 10});
    // With no canvas above it there is no scale or screen to map to, and the answer is an all-zero
    // rectangle even though the object has a size of 10x10.
    EXPECT_EQ(RectTransformUtility::GetScreenRect(r->rectTransform()), glm::vec4(0));
}

TEST(CanvasLayout, CameraPlaneMapsCanvasToTheViewAtPlaneDistance) {
    uitest::UiWorld w(1000, 500);
    // The reference matches the screen, so the canvas is 1000x500 units at scale 1.
    Canvas* canvas = w.MakeCanvas("Cam", 0, {1000, 500});
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->planeDistance = 10.0f;
    // The camera is at the origin with an identity rotation (glm takes w first) and looks along
    // positive z, which is why the plane's points have z = 10.
    const glm::mat4 m = canvas->CameraPlaneMatrix({0, 0, 0}, glm::quat(1, 0, 0, 0), 90.0f);
    // With a 90 degree vertical view the plane at distance 10 is 20 units tall: the canvas's top
    // edge (250 units above its centre) lands at y = 10.
    const glm::vec4 top = m * glm::vec4(0, 250, 0, 1);
    EXPECT_NEAR(top.y, 10.0f, 1e-4f);
    EXPECT_NEAR(top.z, 10.0f, 1e-4f);
    // One canvas unit is 20 / 500 = 0.04 world units, so the right edge, 500 units from the
    // centre, lands at x = 20.
    const glm::vec4 right = m * glm::vec4(500, 0, 0, 1);
    EXPECT_NEAR(right.x, 20.0f, 1e-4f);
    // Layout is the same as an overlay canvas.
    EXPECT_EQ(canvas->CanvasToScreen({0, 0}), glm::vec2(500, 250));
}

TEST(UiDrawListTest, OrderAlphaAndScreenPixels) {
    uitest::UiWorld w(1080, 1920);
    // The upper canvas is made first on purpose: the order of drawing has to come from the sorting
    // order, not from creation.
    Canvas* top = w.MakeCanvas("Top", 1);
    Canvas* bottom = w.MakeCanvas("Bottom", 0);
    GameObject* a = w.MakeRect("A", bottom->gameObject(), {0, 0}, {100, 100});
    a->AddComponent<Image>();
    // The group object has no image and adds no vertices; it only passes its alpha on to what is
    // below it.
    GameObject* groupObj = w.MakeRect("Group", bottom->gameObject(), {0, 0}, {10, 10});
    groupObj->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = w.MakeRect("Inner", groupObj, {0, 0}, {10, 10});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* innerImage = inner->AddComponent<Image>();
    innerImage->color = {1, 0, 0, 1};
    GameObject* t = w.MakeRect("T", top->gameObject(), {0, 0}, {20, 20});
    t->AddComponent<Image>();
    GameObject* hidden = w.MakeRect("Hidden", top->gameObject(), {0, 0}, {20, 20});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);

    UiDrawList list;
    list.Collect();
    // Bottom canvas first (A, then Inner), the top canvas last; the inactive image draws nothing.
    ASSERT_EQ(list.vertices.size(), 12u);
    ASSERT_EQ(list.indices.size(), 18u);
    ASSERT_EQ(list.batches.size(), 2u);  // one texture, two canvases
    EXPECT_EQ(list.batches[0].canvas, bottom);
    EXPECT_EQ(list.batches[1].canvas, top);
    // A and Inner share the first batch, 6 indices each.
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    // Vertex 0 is A's top-left corner in pixels.
    EXPECT_EQ(glm::vec2(list.vertices[0].position), glm::vec2(490, 1010));
    // Vertex 4 is the first of Inner. The nested groups multiply: 0.5 * 0.5 = 0.25, and 0.25 * 255
    // = 63.75 rounds to 64.
    EXPECT_EQ(list.vertices[4].color, Color32(255, 0, 0, 64));
    // Vertex 8 is the first of T, a 20x20 image: (540 - 10, 960 + 10).
    EXPECT_EQ(glm::vec2(list.vertices[8].position), glm::vec2(530, 970));
    EXPECT_EQ(list.batches[0].clipRect, glm::vec4(0, 0, 1080, 1920));
}

TEST(UiDrawListTest, SteadyCollectReusesBuffersAndMeshes) {
    uitest::UiWorld w;
    Canvas* canvas = w.MakeCanvas();
    GameObject* a = w.MakeRect("A", canvas->gameObject(), {0, 0}, {100, 100});
    auto* image = a->AddComponent<Image>();
    UiDrawList list;
    list.Collect();
    // Taken after the first Collect, which may allocate and build meshes. An unchanged address
    // later shows that the vertex buffer was not reallocated, and an equal count shows that the
    // image's mesh was not built again.
    const UIVertex* data = list.vertices.data();
    const int rebuilds = image->rebuildCount();
    list.Collect();
    list.Collect();
    EXPECT_EQ(list.vertices.data(), data);
    EXPECT_EQ(image->rebuildCount(), rebuilds);
}

// Which overlay graphics hide the whole screen (so nothing drawn before them can be seen).
struct CoverCase {
    const char* name;
    // Changes the ready-made scene just before Collect; it gets the world, the upper canvas and
    // the full-screen panel.
    std::function<void(uitest::UiWorld&, Canvas*, GameObject*)> setup;
    bool covers;
};

class UiCoverTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(UiCoverTest, OnlyAnOpaqueUntexturedRectangleOverEveryPixelCovers) {
    uitest::UiWorld w(1080, 1920);
    Canvas* below = w.MakeCanvas("Below", 0);
    // Gives the lower canvas a batch of its own, so that there is something at index 0 to be
    // hidden.
    w.MakeRect("Under", below->gameObject(), {0, 0}, {100, 100})->AddComponent<Image>();
    Canvas* canvas = w.MakeCanvas("Splash", 1);
    // Anchors from corner to corner with zero `sizeDelta` make the panel exactly as large as the
    // screen.
    GameObject* panel = w.MakeRect("Panel", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    panel->AddComponent<Image>()->color = {0.9f, 0.9f, 0.8f, 1};
    // Drawn over the panel: still seen.
    w.MakeRect("Mark", panel, {0, 0}, {50, 50})->AddComponent<Image>();
    GetParam().setup(w, canvas, panel);
    UiDrawList list;
    list.Collect();
    EXPECT_EQ(list.coversScreen, GetParam().covers);
    // The first visible batch is checked only for covering cases. The assertion guards the index
    // used on the next line.
    if (GetParam().covers) {
        ASSERT_LT(list.firstVisibleBatch, list.batches.size());
        EXPECT_EQ(list.batches[list.firstVisibleBatch].canvas, canvas);
        EXPECT_EQ(list.firstVisibleBatch, 1u);  // the canvas below is hidden
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UiCoverTest,
                         ::testing::Values(CoverCase{"FullScreenOpaque",
                                                     [](uitest::UiWorld&, Canvas*, GameObject*) {}, true},
                                           CoverCase{"LargerThanTheScreen",
                                                     [](uitest::UiWorld&, Canvas*, GameObject* p) {
                                                         // With stretched anchors this is added to the screen
                                                         // size, giving a panel of 1280x2120.
                                                         p->rectTransform()->sizeDelta = {200, 200};
                                                     },
                                                     true},
                                           CoverCase{"TranslucentColour",
                                                     [](uitest::UiWorld&, Canvas*, GameObject* p) {
                                                         // Even a slight translucency lets the canvas below
                                                         // shine through, so no tolerance is allowed.
                                                         p->GetComponent<Image>()->color.w = 0.99f;
                                                     },
                                                     false},
                                           CoverCase{"TranslucentGroup",
                                                     [](uitest::UiWorld&, Canvas*, GameObject* p) {
                                                         // The image's own colour stays opaque here; the
                                                         // group's alpha has to be taken into account as
                                                         // well.
                                                         p->AddComponent<CanvasGroup>()->alpha = 0.5f;
                                                     },
                                                     false},
                                           CoverCase{"OnePixelShort",
                                                     [](uitest::UiWorld&, Canvas*, GameObject* p) {
                                                         // The panel becomes 1078 wide and stays centred,
                                                         // which leaves one uncovered pixel column on each
                                                         // side.
                                                         p->rectTransform()->sizeDelta = {-2, 0};
                                                     },
                                                     false},
                                           CoverCase{"Turned",
                                                     [](uitest::UiWorld&, Canvas*, GameObject* p) {
                                                         // At 4080x4920 the turned panel still lies over
                                                         // every pixel, yet it does not count: a rotated
                                                         // rectangle is never reported as covering.
                                                         p->rectTransform()->sizeDelta = {3000, 3000};
                                                         p->transform()->SetLocalEulerAngles({0, 0, 10});
                                                     },
                                                     false},
                                           CoverCase{"Textured",
                                                     [](uitest::UiWorld&, Canvas*, GameObject* p) {
                                                         auto texture = std::make_shared<Texture>();
                                                         texture->Resize(2, 2);
                                                         // Having a texture is enough to lose the cover,
                                                         // since texels could be translucent.
                                                         p->GetComponent<Image>()->sprite =
                                                             Sprite::FromTexture(texture);
                                                     },
                                                     false},
                                           CoverCase{"Disabled",
                                                     [](uitest::UiWorld&, Canvas*, GameObject* p) {
                                                         // A disabled image draws nothing, so the small mark
                                                         // left on this canvas cannot hide the one below.
                                                         p->GetComponent<Image>()->SetEnabled(false);
                                                     },
                                                     false},
                                           CoverCase{"CameraCanvas",
                                                     [](uitest::UiWorld&, Canvas* c, GameObject*) {
                                                         // A camera canvas is placed on a plane in the 3D
                                                         // view and is not an overlay, so its full-screen
                                                         // panel does not count.
                                                         c->renderMode = RenderMode::ScreenSpaceCamera;
                                                     },
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
