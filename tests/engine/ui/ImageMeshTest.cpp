/*
 * Checks the vertices and indices that images produce, what shadow and outline effects add to
 * them, and where a grid layout puts its children. The image and effect tests set fields, call
 * UpdateGeometry to bring the mesh up to date, and only then read it through mesh(). Most expected
 * numbers are worked out by hand from one 100x50 rectangle centred on the origin. Fill and grid
 * cases are table driven, while the rebuild test tracks what UpdateGeometry returns and how often
 * the mesh was rebuilt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"

using namespace eng;

namespace {

/// A 100x50 image centred on its pivot (local x -50..50, y -25..25) under a reference-sized canvas.
struct ImageScene : uitest::UiWorld {
    // Members initialise in declaration order, and each initialiser uses the one before it, so
    // these three lines must not be reordered.
    Canvas* canvas = MakeCanvas();
    GameObject* object = MakeRect("Img", canvas->gameObject(), {0, 0}, {100, 50});
    Image* image = object->AddComponent<Image>();
};

// Both corners start inverted, so the first vertex replaces them. A mesh without vertices returns
// those starting values, which is why callers must rule out an empty mesh first.
glm::vec4 Bounds(const VertexHelper& vh) {
    glm::vec2 mn(1e9f), mx(-1e9f);
    for (auto& v : vh.Vertices()) {
        mn = glm::min(mn, glm::vec2(v.position));
        mx = glm::max(mx, glm::vec2(v.position));
    }
    return {mn.x, mn.y, mx.x, mx.y};
}

// Sums half the absolute cross product of each triangle, so winding does not matter and
// overlapping triangles count twice. A 25x50 quad gives 625 + 625 = 1250.
float Area(const VertexHelper& vh) {
    float a = 0;
    const auto& v = vh.Vertices();
    const auto& i = vh.Indices();
    // Writing the bound as t + 2 < size avoids the unsigned wrap that size() - 2 would have on an
    // empty index list.
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const glm::vec2 p0(v[i[t]].position), p1(v[i[t + 1]].position), p2(v[i[t + 2]].position);
        a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
    }
    return a;
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    // Selects the edge the fill starts from: in the cases below 0 is left and 1 right for
    // horizontal, 0 bottom and 1 top for vertical, and 0 bottom for radial.
    int origin;
    float amount;
    glm::vec4 bounds;  // minX, minY, maxX, maxY; unused for radial
    float area;
};

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

// Area and bounds are needed together: a quarter filled from the left and one from the right both
// cover 1250, and only the bounds tell them apart.
TEST_P(ImageFillTest, FillCoversTheExpectedPart) {
    const FillCase& c = GetParam();
    ImageScene s;
    s.image->type = Image::Type::Filled;
    s.image->fillMethod = c.method;
    s.image->fillOrigin = c.origin;
    s.image->fillAmount = c.amount;
    s.image->UpdateGeometry();
    const VertexHelper& vh = s.image->mesh();
    EXPECT_NEAR(Area(vh), c.area, 1e-2f);
    // An empty fill must emit no vertices at all, not a zero-width quad. Returning here also keeps
    // Bounds away from an empty mesh.
    if (c.area == 0.0f) {
        EXPECT_EQ(vh.currentVertCount(), 0);
        return;
    }
    // Radial cases reach this check too, so their rows need real bounds.
    const glm::vec4 b = Bounds(vh);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], c.bounds[i], 1e-3f) << "bound " << i;
}

// For example, a horizontal 0.25 keeps 25 of the 100 units, so x runs -50..-25 and the area is 25
// * 50 = 1250. The row names become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", Image::FillMethod::Horizontal, 0, 0.25f, {-50, -25, -25, 25}, 1250},
        FillCase{"HorizontalFromRight", Image::FillMethod::Horizontal, 1, 0.25f, {25, -25, 50, 25}, 1250},
        FillCase{"VerticalFromBottom", Image::FillMethod::Vertical, 0, 0.5f, {-50, -25, 50, 0}, 2500},
        FillCase{"VerticalFromTop", Image::FillMethod::Vertical, 1, 0.5f, {-50, 0, 50, 25}, 2500},
        FillCase{"Empty", Image::FillMethod::Horizontal, 0, 0.0f, {}, 0},
        FillCase{"AmountAboveOneClamps", Image::FillMethod::Horizontal, 0, 1.5f, {-50, -25, 50, 25}, 5000},
        // Clockwise from the bottom, a quarter turn covers the lower-left quadrant.
        FillCase{"RadialQuarter", Image::FillMethod::Radial360, 0, 0.25f, {-50, -25, 0, 0}, 1250},
        FillCase{"RadialHalf", Image::FillMethod::Radial360, 0, 0.5f, {-50, -25, 0, 25}, 2500},
        FillCase{"RadialFull", Image::FillMethod::Radial360, 0, 1.0f, {-50, -25, 50, 25}, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageMesh, HorizontalFillCutsTheSpriteUvs) {
    ImageScene s;
    auto tex = std::make_shared<Texture>();
    tex->Resize(200, 100);
    auto sprite = Sprite::FromTexture(tex);
    sprite->rect = {100, 0, 100, 100};  // the right half
    s.image->sprite = sprite;
    s.image->type = Image::Type::Filled;
    s.image->fillAmount = 0.5f;
    s.image->UpdateGeometry();
    const auto& v = s.image->mesh().Vertices();
    // Fatal on purpose, because the lines below index the vertices directly.
    ASSERT_EQ(v.size(), 4u);
    // Top-left then top-right: u runs over the first half of the sprite, v over the whole height.
    EXPECT_EQ(v[0].uv, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(v[1].uv, glm::vec2(0.75f, 0.0f));
    EXPECT_EQ(v[2].uv, glm::vec2(0.75f, 1.0f));
}

// Slicing yields nine quads of four vertices, 36 in all; dropping the centre quad leaves 32.
TEST(ImageMesh, SlicedKeepsBordersAndSkipsCentreOnRequest) {
    ImageScene s;
    auto tex = std::make_shared<Texture>();
    tex->Resize(32, 32);
    auto sprite = Sprite::FromTexture(tex);
    sprite->border = {8, 4, 8, 4};
    s.image->sprite = sprite;
    s.image->type = Image::Type::Sliced;
    s.image->UpdateGeometry();
    const auto& v = s.image->mesh().Vertices();
    ASSERT_EQ(v.size(), 36u);
    // Lower-left corner piece: 8 wide, 4 high, sampling the image's bottom-left 8x4 pixels.
    EXPECT_EQ(glm::vec2(v[3].position), glm::vec2(-50, -25));
    // Within a quad, vertex 3 is the lower left and vertex 1 the upper right: -50 + 8 = -42 and
    // -25 + 4 = -21. The borders keep their pixel size however far the rectangle stretches.
    EXPECT_EQ(glm::vec2(v[1].position), glm::vec2(-42, -21));
    // Texture v grows downwards while local y grows upwards, so the bottom edge samples v = 1 and
    // the piece's top edge 1 - 4/32 = 0.875.
    EXPECT_EQ(v[3].uv, glm::vec2(0, 1));
    EXPECT_EQ(v[1].uv, glm::vec2(0.25f, 1.0f - 4.0f / 32.0f));
    s.image->fillCenter = false;
    s.image->UpdateGeometry();
    EXPECT_EQ(s.image->mesh().currentVertCount(), 32);
}

// A square sprite in a 100x50 rectangle is limited by the height, giving a centred 50x50 quad.
TEST(ImageMesh, PreserveAspectFitsInsideTheRect) {
    ImageScene s;
    auto tex = std::make_shared<Texture>();
    tex->Resize(10, 10);
    s.image->sprite = Sprite::FromTexture(tex);
    s.image->preserveAspect = true;
    s.image->UpdateGeometry();
    EXPECT_EQ(Bounds(s.image->mesh()), glm::vec4(-25, -25, 25, 25));
}

TEST(ImageMesh, RebuildsOnlyWhenSomethingChanged) {
    ImageScene s;
    EXPECT_TRUE(s.image->UpdateGeometry());
    // Kept only to compare addresses later; a reallocation during a rebuild would change it.
    const UIVertex* data = s.image->mesh().Vertices().data();
    const int count = s.image->rebuildCount();
    EXPECT_FALSE(s.image->UpdateGeometry());
    s.Frames(3);
    EXPECT_FALSE(s.image->UpdateGeometry());
    EXPECT_EQ(s.image->rebuildCount(), count);

    // Assigning the field is enough: the next UpdateGeometry notices the difference without a
    // separate notification.
    s.image->color = {1, 0, 0, 1};
    EXPECT_TRUE(s.image->UpdateGeometry());
    EXPECT_EQ(s.image->mesh().Vertices()[0].color, Color32(255, 0, 0, 255));
    s.object->rectTransform()->sizeDelta = {60, 60};
    EXPECT_TRUE(s.image->UpdateGeometry());
    // Same-sized meshes are rebuilt in the same storage.
    EXPECT_EQ(s.image->mesh().Vertices().data(), data);
    // A parent resize changes a stretched child's size.
    GameObject* child = s.MakeRect("Child", s.object, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto* childImage = child->AddComponent<Image>();
    // Uses up the child's initial build, so that the true result below can only come from the
    // parent's resize.
    childImage->UpdateGeometry();
    s.object->rectTransform()->sizeDelta = {80, 80};
    EXPECT_TRUE(childImage->UpdateGeometry());
    // The two rebuilds are the colour and the 60x60 size. The 80x80 size is not counted, since
    // UpdateGeometry has not run on this image since.
    EXPECT_EQ(s.image->rebuildCount(), count + 2);
}

// The copy takes vertices 0..3 and the original moves to 4..7. Triangles draw in index order, so
// the copy has to come first to end up behind.
TEST(MeshEffects, ShadowDrawsAnOffsetCopyBehind) {
    ImageScene s;
    s.image->color = {1, 1, 1, 0.5f};
    auto* shadow = s.object->AddComponent<Shadow>();
    shadow->effectDistance = {3, -2};
    shadow->effectColor = {0, 0, 0, 1};
    s.image->UpdateGeometry();
    const VertexHelper& vh = s.image->mesh();
    ASSERT_EQ(vh.currentVertCount(), 8);
    ASSERT_EQ(vh.currentIndexCount(), 12);
    // The top-left corner (-50, 25) moved by (3, -2).
    EXPECT_EQ(glm::vec2(vh.Vertices()[0].position), glm::vec2(-47, 23));
    // Shadow alpha 1 times image alpha 0.5 is 127.5 of 255, which rounds to 128.
    EXPECT_EQ(vh.Vertices()[0].color, Color32(0, 0, 0, 128));  // the graphic's alpha carries over
    EXPECT_EQ(glm::vec2(vh.Vertices()[4].position), glm::vec2(-50, 25));
    EXPECT_EQ(vh.Indices()[0], 0u);
    EXPECT_EQ(vh.Indices()[6], 4u);

    // Moving the shadow (as a pressed-button animation does) rebuilds the mesh.
    const int count = s.image->rebuildCount();
    shadow->effectDistance = {0, 0};
    EXPECT_TRUE(s.image->UpdateGeometry());
    EXPECT_EQ(s.image->rebuildCount(), count + 1);
    shadow->SetEnabled(false);
    EXPECT_TRUE(s.image->UpdateGeometry());
    EXPECT_EQ(s.image->mesh().currentVertCount(), 4);
}

TEST(MeshEffects, EffectsRunInComponentOrder) {
    ImageScene s;
    s.object->AddComponent<Outline>()->effectDistance = {1, 1};
    s.object->AddComponent<Shadow>()->effectDistance = {10, -10};
    s.image->UpdateGeometry();
    const VertexHelper& vh = s.image->mesh();
    // Outline: 4 copies + original (20 vertices); the shadow then copies all of them.
    ASSERT_EQ(vh.currentVertCount(), 40);
    ASSERT_EQ(vh.currentIndexCount(), 60);
    // This is the shadow's copy of the outline's first copy, so both offsets add up to (-39, 16).
    EXPECT_EQ(glm::vec2(vh.Vertices()[0].position), glm::vec2(-50 + 1 + 10, 25 + 1 - 10));
    // The shadow's 20 copies come first, then the outline's 16 copied vertices, so index 36 starts
    // the untouched quad.
    EXPECT_EQ(glm::vec2(vh.Vertices()[20 + 16].position), glm::vec2(-50, 25));
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    // Listed in child order with the inactive child left out.
    std::vector<glm::vec2> topLefts;  // of the active children, in the parent's space
};

class GridLayoutTest : public ::testing::TestWithParam<GridCase> {};

// Cells are 100 wide with 10 between them, so columns start at -145 and -35 and row tops lie at
// 145 and 35. The corner and axis change only which child gets which cell; the 2x2 block itself
// stays at the upper left, even for LowerLeft.
TEST_P(GridLayoutTest, PlacesActiveChildrenInCells) {
    uitest::UiWorld w;
    Canvas* canvas = w.MakeCanvas();
    GameObject* grid = w.MakeRect("Grid", canvas->gameObject(), {0, 0}, {300, 300});
    std::vector<GameObject*> children;
    for (int i = 0; i < 5; ++i) children.push_back(w.MakeRect("C" + std::to_string(i), grid, {0, 0}, {1, 1}));
    // An inactive child must not leave a hole: child 2 takes the second cell.
    children[1]->SetActive(false);
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->padding = {5, 5, 5, 5};
    layout->spacing = {10, 10};
    layout->cellSize = {100, 100};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 2;
    layout->startCorner = GetParam().corner;
    layout->startAxis = GetParam().axis;
    layout->SetLayout();
    std::vector<glm::vec2> got;
    for (GameObject* c : children) {
        if (!c->activeSelf()) continue;
        RectTransform* rt = c->rectTransform();
        EXPECT_EQ(rt->RectSize(), glm::vec2(100, 100));
        // Position plus RectMin is the lower-left corner in the parent's space; adding the cell
        // height of 100 gives the top-left.
        const glm::vec2 p = rt->LayoutPosition() + rt->RectMin();
        got.push_back({p.x, p.y + 100});
    }
    EXPECT_EQ(got, GetParam().topLefts);
}

// The grid spans -150..150; with 5 units of padding the first cell's top-left is (-145, 145).
INSTANTIATE_TEST_SUITE_P(Corners, GridLayoutTest,
                         ::testing::Values(GridCase{"UpperLeftRows",
                                                    GridLayoutGroup::Corner::UpperLeft,
                                                    GridLayoutGroup::Axis::Horizontal,
                                                    {{-145, 145}, {-35, 145}, {-145, 35}, {-35, 35}}},
                                           GridCase{"UpperRightRows",
                                                    GridLayoutGroup::Corner::UpperRight,
                                                    GridLayoutGroup::Axis::Horizontal,
                                                    {{-35, 145}, {-145, 145}, {-35, 35}, {-145, 35}}},
                                           GridCase{"LowerLeftRows",
                                                    GridLayoutGroup::Corner::LowerLeft,
                                                    GridLayoutGroup::Axis::Horizontal,
                                                    {{-145, 35}, {-35, 35}, {-145, 145}, {-35, 145}}},
                                           GridCase{"UpperLeftColumns",
                                                    GridLayoutGroup::Corner::UpperLeft,
                                                    GridLayoutGroup::Axis::Vertical,
                                                    {{-145, 145}, {-145, 35}, {-35, 145}, {-35, 35}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
