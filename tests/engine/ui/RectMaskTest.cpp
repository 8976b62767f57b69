/*
 * Checks that a rectangular mask limits drawing and hit testing to the same area. Each table case
 * builds a child under the masked panel, collects a draw list to compare vertex counts and batch
 * clips, then raycasts at chosen screen points. Clip rectangles are x, y, width and height in
 * screen pixels. The last test sends pointer presses through whole frames to confirm that a masked
 * button reacts only where it shows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiDrawList.h"

using namespace eng;

namespace {

// On a 1080x1920 screen with a canvas of the same size: a masked panel "Mask" of 200x200 in the
// middle (screen x 440..640, y 860..1060) with an image of its own, and the test's child image.
struct MaskScene : uitest::UiWorld {
    Canvas* canvas = MakeCanvas();
    GameObject* mask = MakeRect("Mask", canvas->gameObject(), {0, 0}, {200, 200});
    GameObject* child = nullptr;
    std::vector<RaycastResult> hits;

    // The body runs after the member initialisers, so the mask object already exists. The event
    // system is ensured here because ChildHitAt goes through EventSystem::current().
    MaskScene() {
        EventSystem::Ensure();
        mask->AddComponent<Image>();
        mask->AddComponent<RectMask2D>();
    }
    static GameObject* Img(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        GameObject* o = MakeRect(name, parent, pos, size);
        o->AddComponent<Image>();
        return o;
    }
    // Looks through all hits rather than just the first, since other images, such as the mask's
    // own, can lie under the same point. The vector is reused, so a miss after a hit relies on
    // RaycastAll dropping earlier results.
    bool ChildHitAt(glm::vec2 p) {
        EventSystem::current()->RaycastAll(p, hits);
        for (auto& h : hits)
            if (h.gameObject == child) return true;
        return false;
    }
};

struct ClipCase {
    const char* name;
    // Must assign the child, because ChildHitAt compares hits against that pointer.
    std::function<void(MaskScene&)> setup;  // makes s.child
    bool drawn;
    glm::vec4 clip;                                // the child's batch clip when drawn
    std::vector<std::pair<glm::vec2, bool>> hits;  // screen points and whether they hit the child
};

class ClipTable : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTable, DrawingAndHitTestingStopAtTheMask) {
    const ClipCase& c = GetParam();
    MaskScene s;
    c.setup(s);
    UiDrawList list;
    list.Collect();
    // The mask's own image is not clipped by the mask.
    ASSERT_FALSE(list.batches.empty());
    EXPECT_EQ(list.batches[0].clipRect, glm::vec4(0, 0, 1080, 1920));
    // Each drawn image is one quad: four vertices for the mask's image and four for the child.
    // Helper rectangles in the setups must therefore carry no image.
    ASSERT_EQ(list.vertices.size(), c.drawn ? 8u : 4u) << c.name;
    // The child is drawn last, so its clip belongs to the final batch. The tolerance absorbs
    // rounding in the turned-mask case.
    if (c.drawn) EXPECT_LT(glm::distance(list.batches.back().clipRect, c.clip), 1e-3f) << c.name;
    for (auto& [point, hit] : c.hits)
        EXPECT_EQ(s.ChildHitAt(point), hit) << c.name << " at " << point.x << ", " << point.y;
}

// The mask is centred at (540, 960), so its corner is (540 - 100, 960 - 100).
const glm::vec4 maskRect(440, 860, 200, 200), screen(0, 0, 1080, 1920);
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipTable,
    ::testing::Values(
        ClipCase{"ChildInside",
                 [](MaskScene& s) {
                     s.child = MaskScene::Img("C", s.mask, {0, 0}, {100, 100});
                 },
                 true,
                 maskRect,
                 {{{540, 960}, true}}},
        ClipCase{"ChildPartlyOutside",  // spans x 590..790: only 590..640 shows
                 [](MaskScene& s) {
                     s.child = MaskScene::Img("C", s.mask, {150, 0}, {200, 200});
                 },
                 true,
                 maskRect,
                 {{{600, 960}, true}, {{700, 960}, false}}},
        ClipCase{"ChildFullyOutside",
                 [](MaskScene& s) {
                     // Spans x 890..990, entirely past the mask's edge at 640, so it adds no
                     // vertices.
                     s.child = MaskScene::Img("C", s.mask, {400, 0}, {100, 100});
                 },
                 false,
                 maskRect,
                 {{{940, 960}, false}}},
        ClipCase{"NestedMasksIntersect",  // the inner mask spans x 540..740, y 960..1160
                 [](MaskScene& s) {
                     // Outer 440..640 by 860..1060 and inner 540..740 by 960..1160 share 540..640
                     // by 960..1060. The two missing points each lie in only one of the masks.
                     GameObject* inner = MaskScene::MakeRect("Inner", s.mask, {100, 100}, {200, 200});
                     inner->AddComponent<RectMask2D>();
                     s.child = MaskScene::Img("C", inner, {0, 0}, {400, 400});
                 },
                 true,
                 glm::vec4(540, 960, 100, 100),
                 {{{600, 1000}, true}, {{500, 1000}, false}, {{600, 1100}, false}}},
        ClipCase{"DeepChildOfAMask",
                 [](MaskScene& s) {
                     // The holder is smaller than its child but has no mask, so only the panel
                     // further up clips.
                     GameObject* holder = MaskScene::MakeRect("Holder", s.mask, {0, 0}, {10, 10});
                     s.child = MaskScene::Img("C", holder, {150, 0}, {200, 200});
                 },
                 true,
                 maskRect,
                 {{{700, 960}, false}}},
        ClipCase{"TurnedMaskClipsToItsBoundingBox",  // 45 degrees: about 283 px across on screen
                 [](MaskScene& s) {
                     // A 200 square turned by 45 degrees is 200 * sqrt(2) = 282.84 across,
                     // reaching x = 681.4. That puts 660 inside and 690 outside, although the
                     // child covers both.
                     s.mask->transform()->SetLocalEulerAngles(Vec3(0, 0, 45));
                     s.child = MaskScene::Img("C", s.mask, {0, 0}, {400, 400});
                 },
                 true,
                 glm::vec4(540 - 141.42136f, 960 - 141.42136f, 282.84271f, 282.84271f),
                 {{{660, 960}, true}, {{690, 960}, false}}},
        ClipCase{"DisabledMaskClipsNothing",
                 [](MaskScene& s) {
                     // Same child as in ChildPartlyOutside, yet x = 700 now hits and the clip is
                     // the whole screen.
                     s.mask->GetComponent<RectMask2D>()->SetEnabled(false);
                     s.child = MaskScene::Img("C", s.mask, {150, 0}, {200, 200});
                 },
                 true,
                 screen,
                 {{{700, 960}, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectMask, AMaskedButtonIsNotClickedOutsideTheMask) {
    MaskScene s;
    GameObject* b = MaskScene::Img("Button", s.mask, {150, 0}, {200, 200});  // x 590..790
    int clicks = 0;
    b->AddComponent<Button>()->onClick += [&] { ++clicks; };
    // Press and release each get their own frame, so the event system sees them as separate steps
    // of a click.
    auto press = [&](glm::vec2 at) {
        Input::InjectPointerDown(at);
        s.Frames(1);
        Input::InjectPointerUp(at);
        s.Frames(1);
    };
    // Inside the button's rectangle but beyond the mask's edge at 640; the second press at 620
    // lies within both.
    press({700, 960});
    EXPECT_EQ(clicks, 0);
    press({620, 960});
    EXPECT_EQ(clicks, 1);
    // Input is reached through static functions rather than the scene, so it is reset to keep
    // pointer state from carrying over into later tests.
    Input::Reset();
}

}  // namespace
