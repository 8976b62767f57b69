#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "UiTestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDrawList.h"

using namespace eng;

namespace {

// What one frame's UI work costs in size computations: once per rectangle, however the tree is shaped
// (a chain used to cost the square of its depth, seconds a frame at 10,000 levels).
struct ShapeCase {
    const char* name;
    int rects;
    bool chain;  // each rectangle inside the previous one, else all side by side under the canvas
};

class LayoutCostTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LayoutCostTest, DrawingAndHitTestingWorkOutEachSizeOnce) {
    const ShapeCase& c = GetParam();
    uitest::UiWorld w(1080, 1920);
    Canvas* canvas = w.MakeCanvas();
    GameObject* parent = canvas->gameObject();
    GameObject* last = nullptr;
    for (int i = 0; i < c.rects; ++i) {
        // Stretched over the parent: every rectangle covers the screen, so all draw and all are hit.
        last = w.MakeRect("R", parent, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        last->AddComponent<Image>();
        if (c.chain) parent = last;
    }
    const uint64_t start = RectTransform::SizeComputations();
    UiDrawList list;
    list.Collect();
    const uint64_t drawing = RectTransform::SizeComputations() - start;
    std::vector<RaycastResult> hits;
    EventSystem::current()->RaycastAll({540, 960}, hits);
    const uint64_t hitTesting = RectTransform::SizeComputations() - start - drawing;

    EXPECT_LE(drawing, uint64_t(c.rects + 1));  // the canvas's own rectangle too
    EXPECT_LE(hitTesting, uint64_t(c.rects + 1));
    EXPECT_EQ(list.vertices.size(), size_t(4 * c.rects));
    EXPECT_EQ(hits.size(), size_t(c.rects));
    EXPECT_EQ(RectTransformUtility::GetScreenRect(last->rectTransform()), glm::vec4(0, 0, 1080, 1920));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutCostTest,
                         ::testing::Values(ShapeCase{"Chain", 2000, true}, ShapeCase{"Flat", 2000, false},
                                           ShapeCase{"Single", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A size kept by a pass follows a change to the rectangle itself at once, and a change above it from
// the next pass on: in each case the size read equals the one worked out from scratch.
struct Layout {
    Canvas* canvas;
    RectTransform *panel, *child, *leaf, *side;
};

struct ChangeCase {
    const char* name;
    std::function<void(Layout&)> change;
    bool nextPass;  // read in a new pass, else in the same one
};

class LayoutChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(LayoutChangeTest, KeptSizeFollowsTheChange) {
    const ChangeCase& c = GetParam();
    uitest::UiWorld w(1080, 1920);
    Layout l{};
    l.canvas = w.MakeCanvas();
    GameObject* panel = w.MakeRect("Panel", l.canvas->gameObject(), {0, 0}, {-100, -200}, {0, 0}, {1, 1});
    GameObject* child = w.MakeRect("Child", panel, {0, 0}, {0, 0}, {0, 0}, {0.5f, 1});
    GameObject* leaf = w.MakeRect("Leaf", child, {0, 0}, {-10, -10}, {0, 0}, {1, 1});
    GameObject* side = w.MakeRect("Side", l.canvas->gameObject(), {0, 0}, {300, 400});
    l.panel = panel->rectTransform();
    l.child = child->rectTransform();
    l.leaf = leaf->rectTransform();
    l.side = side->rectTransform();
    RectTransform* all[] = {l.canvas->rectTransform(), l.panel, l.child, l.leaf, l.side};

    glm::vec2 sizes[5], positions[5];
    {
        std::optional<RectTransform::LayoutPass> pass(std::in_place);
        for (RectTransform* r : all) (void)r->LayoutPosition();
        c.change(l);
        if (c.nextPass) pass.emplace();
        for (int i = 0; i < 5; ++i) {
            sizes[i] = all[i]->RectSize();
            positions[i] = all[i]->LayoutPosition();
        }
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sizes[i], all[i]->RectSize()) << all[i]->name();
        EXPECT_EQ(positions[i], all[i]->LayoutPosition()) << all[i]->name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutChangeTest,
    ::testing::Values(ChangeCase{"OwnSizeDelta",
                                 [](Layout& l) {
                                     l.leaf->sizeDelta = {30, -40};
                                 },
                                 false},
                      ChangeCase{"OwnAnchors",
                                 [](Layout& l) {
                                     l.leaf->anchorMax = {0.5f, 0.25f};
                                 },
                                 false},
                      ChangeCase{"NewParent", [](Layout& l) { l.leaf->SetParent(l.side, false); }, false},
                      ChangeCase{"ChildMovedOut",
                                 [](Layout& l) { l.child->SetParent(l.canvas->rectTransform(), false); },
                                 false},
                      ChangeCase{"ParentSizeDelta",
                                 [](Layout& l) {
                                     l.panel->sizeDelta = {-500, 0};
                                 },
                                 true},
                      ChangeCase{"ParentOffsets",
                                 [](Layout& l) {
                                     l.child->SetOffsetMax({-20, -30});
                                 },
                                 true},
                      ChangeCase{"ScreenResized",
                                 [](Layout& l) {
                                     Screen::SetSize(1920, 1080);
                                     l.canvas->UpdateLayout();
                                 },
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
