/*
 * Checks the generated candy models against the manifest that describes them, once for each shape.
 * The fixture reads the manifest, picks the entry named by the test parameter and instantiates
 * that shape's template; the tests then compare the path points, the three piece meshes and the
 * textures with each other and with that entry. Geometry is measured on the top face, the plane y
 * = kTopY, where a position seen from above becomes the 2D point (x, z). The groove test joins all
 * the parts: a path point leads to a mesh triangle, then to a uv, then to a pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture.h"
#include "game/pricking/DalgonaPath.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {

constexpr float kTopY = 0.05f;
// Area of the full disc of radius 0.5, about 0.785; the area checks below are fractions of it.
constexpr double kDiscArea = 3.14159265358979323846 * 0.5 * 0.5;

/// The generated candy shapes, in the order the game indexes them.
struct ShapeCase {
    const char* name;
    const char* templ;
};
// GoogleTest finds this by argument-dependent lookup, so a failure shows the shape's name instead
// of the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}
// ManifestListsShapesInGameOrder compares by index, so a change of order here needs the same
// change in the manifest.
const ShapeCase kShapes[] = {
    {"circle", "generated/templates/candy/CandyCircle.json"},
    {"triangle", "generated/templates/candy/CandyTriangle.json"},
    {"star", "generated/templates/candy/CandyStar.json"},
    {"heart", "generated/templates/candy/CandyHeart.json"},
    {"umbrella", "generated/templates/candy/CandyUmbrella.json"},
};

/// Area of the triangles lying in the top face, and how many of them face down (wrong winding
/// for our left-handed world, where cross(b - a, c - a) points out of the front face).
struct TopFace {
    double area = 0;
    int facingDown = 0;
};
TopFace MeasureTop(const Mesh& m) {
    TopFace t;
    // Writing the bound as i + 2 < size keeps an empty index list from wrapping below zero and
    // ignores an incomplete last triple.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        // All three corners must lie on the top plane; a side wall has some corners lower down and
        // is skipped.
        if (std::abs(a.y - kTopY) > 1e-5f || std::abs(b.y - kTopY) > 1e-5f || std::abs(c.y - kTopY) > 1e-5f)
            continue;
        // The cross product is twice the triangle's area long, and the sign of its y tells the
        // winding. With a at the origin, b one unit along z and c one unit along x, n is (0, 1,
        // 0): area 0.5, facing up.
        const Vec3 n = glm::cross(b - a, c - a);
        t.area += 0.5 * glm::length(n);
        if (n.y < 0) ++t.facingDown;
    }
    return t;
}

class CandyModelTest : public ::testing::TestWithParam<ShapeCase> {
  protected:
    // A fatal failure here keeps the test body from running, so the tests can use entry and model
    // without checking them again.
    void SetUp() override {
        testsupport::RegisterTypes();
        std::string error;
        ASSERT_TRUE(
            SceneLoader::ReadJsonFile(Assets::FullPath("generated/candy/shapes.json"), manifest, error))
            << error << " (the content_candy target generates it)";
        // The last entry with a matching name wins. With no match entry stays null, which the
        // is_object check reports.
        for (const Json& s : manifest["shapes"])
            if (s.value("name", "") == GetParam().name) entry = s;
        ASSERT_TRUE(entry.is_object()) << "no manifest entry for " << GetParam().name;
        ASSERT_EQ(entry.value("template", ""), GetParam().templ);

        auto asset = Assets::Load<TemplateAsset>(GetParam().templ, &error);
        ASSERT_NE(asset, nullptr) << error;
        model = Instantiate(*asset);
        ASSERT_NE(model, nullptr);
    }

    // Children 0, 1 and 2 are the shape, left and right piece. A function that returns a value
    // cannot use ASSERT macros, so a missing mesh is recorded as a failure and returned as null,
    // and callers must test the pointer. The mesh is borrowed from its filter.
    const Mesh* PieceMesh(int child, const char* objectName, const char* meshName) {
        Transform* t = model->transform()->GetChild(child);
        EXPECT_EQ(t->gameObject()->name, objectName);
        auto* filter = t->gameObject()->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh) {
            ADD_FAILURE() << objectName << " has no mesh";
            return nullptr;
        }
        EXPECT_EQ(filter->mesh->name, meshName);
        return filter->mesh.get();
    }

    testsupport::WorldFixture w;
    Json manifest;
    Json entry;
    GameObject* model = nullptr;
};

TEST_P(CandyModelTest, ManifestListsShapesInGameOrder) {
    // The manifest may list further shapes after these; the size check also keeps the indexing
    // below in range.
    ASSERT_GE(manifest["shapes"].size(), std::size(kShapes));
    for (size_t i = 0; i < std::size(kShapes); ++i)
        EXPECT_EQ(manifest["shapes"][i].value("name", ""), kShapes[i].name);
}

TEST_P(CandyModelTest, PathFollowsTheOutlineOnTheTopFace) {
    ASSERT_GE(model->transform()->childCount(), 4);
    auto* path = model->GetComponentInChildren<game::DalgonaPath>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->gameObject()->name, "Path");
    const auto& points = path->Points();
    ASSERT_GE(points.size(), 60u);

    double length = 0, longest = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo closes the loop: with 60 points, point 59 is paired with point 0.
        const Vec3 a = points[i]->position(), b = points[(i + 1) % points.size()]->position();
        EXPECT_NEAR(a.y, kTopY, 1e-6) << "point " << i;
        // The disc's radius is 0.5, so this leaves at least 0.16 of candy between the outline and
        // the rim.
        EXPECT_LT(glm::length(Vec2(a.x, a.z)), 0.34f) << "point " << i;
        const double seg = glm::length(b - a);
        length += seg;
        longest = std::max(longest, seg);
    }
    // The closing segment is implicit: a repeated first point would make a zero-length segment.
    EXPECT_GT(glm::length(points.back()->position() - points.front()->position()), 0.005f);
    EXPECT_LE(longest, 0.03) << "points too far apart for a traced line to cover";
    // A missing outlineLength reads as 0, which also makes the tolerance 0, so the check fails
    // instead of passing unnoticed. An expected length of 1.5 allows a difference of 0.03.
    const double expected = entry.value("outlineLength", 0.0);
    EXPECT_NEAR(length, expected, 0.02 * expected);
    EXPECT_EQ(entry.value("pathPointCount", 0), int(points.size()));
}

TEST_P(CandyModelTest, PiecesSplitTheDiscAtTheOutlineAndXZero) {
    const Mesh* shape = PieceMesh(0, "ShapePiece", "Shape");
    const Mesh* left = PieceMesh(1, "LeftPiece", "Left");
    const Mesh* right = PieceMesh(2, "RightPiece", "Right");
    ASSERT_TRUE(shape && left && right);

    // The left piece lies on the positive x side and the right piece on the negative one; the
    // slack admits rounding of vertices on the cut itself.
    for (const Vec3& p : left->positions) ASSERT_GE(p.x, -1e-4f);
    for (const Vec3& p : right->positions) ASSERT_LE(p.x, 1e-4f);
    for (const Mesh* m : {shape, left, right}) {
        ASSERT_FALSE(m->positions.empty()) << m->name;
        // Normals, uvs and colors run parallel to the positions: one index addresses all four, as
        // TopUv does when it reads uvs.
        EXPECT_EQ(m->normals.size(), m->positions.size()) << m->name;
        EXPECT_EQ(m->uvs.size(), m->positions.size()) << m->name;
        EXPECT_EQ(m->colors.size(), m->positions.size()) << m->name;
        for (const Vec3& p : m->positions) {
            ASSERT_GE(p.y, -1e-5f) << m->name;
            ASSERT_LE(p.y, kTopY + 1e-5f) << m->name;
            ASSERT_LE(glm::length(Vec2(p.x, p.z)), 0.5f + 1e-4f) << m->name;
        }
    }

    const TopFace s = MeasureTop(*shape), l = MeasureTop(*left), r = MeasureTop(*right);
    // The counts cannot be negative, so a zero sum means that none of the pieces has a flipped top
    // triangle.
    EXPECT_EQ(s.facingDown + l.facingDown + r.facingDown, 0);
    EXPECT_GT(s.area, 0.05 * kDiscArea);
    // A gap between pieces lowers the sum and an overlap raises it. The one percent leaves room
    // for a rim of straight edges, which covers slightly less than the true circle.
    EXPECT_NEAR(s.area + l.area + r.area, kDiscArea, 0.01 * kDiscArea);
}

/// The uv the pieces' top faces give a point of the disc seen from above, by interpolating inside
/// the top triangle that holds it; false when none does.
bool TopUv(const std::vector<const Mesh*>& pieces, Vec2 p, Vec2& uv) {
    // The first triangle that holds the point decides, so a point on a shared edge takes its uv
    // from the earlier piece.
    for (const Mesh* m : pieces)
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const uint32_t ia = m->indices[i], ib = m->indices[i + 1], ic = m->indices[i + 2];
            const Vec3 a = m->positions[ia], b = m->positions[ib], c = m->positions[ic];
            // Walls and the underside can cover the same (x, z) as the top and would give an
            // unrelated uv.
            if (std::abs(a.y - kTopY) > 1e-5f || std::abs(b.y - kTopY) > 1e-5f ||
                std::abs(c.y - kTopY) > 1e-5f)
                continue;
            const Vec2 a2(a.x, a.z), b2(b.x, b.z), c2(c.x, c.z);
            const float det = (b2.x - a2.x) * (c2.y - a2.y) - (c2.x - a2.x) * (b2.y - a2.y);
            // Seen from above such a triangle is only a line, and dividing by its determinant
            // would give meaningless weights.
            if (std::abs(det) < 1e-12f) continue;
            // These are the barycentric weights of b and c; a gets the rest. For a (0, 0), b (1,
            // 0), c (0, 1) and p (0.25, 0.5), det is 1, wb 0.25 and wc 0.5, leaving 0.25 for a.
            // Dividing by the signed determinant makes this work for either winding.
            const float wb = ((p.x - a2.x) * (c2.y - a2.y) - (c2.x - a2.x) * (p.y - a2.y)) / det;
            const float wc = ((b2.x - a2.x) * (p.y - a2.y) - (p.x - a2.x) * (b2.y - a2.y)) / det;
            // The slack keeps a point on a shared edge from being rejected by both neighbours
            // through rounding.
            if (wb < -1e-6f || wc < -1e-6f || wb + wc > 1 + 1e-6f) continue;
            uv = m->uvs[ia] * (1 - wb - wc) + m->uvs[ib] * wb + m->uvs[ic] * wc;
            return true;
        }
    return false;
}

// Brightness of the nearest pixel on a scale of 0 to 255; the weights add up to 1, and alpha is
// ignored.
float Luma(const Texture& t, Vec2 uv) {
    // A uv of exactly 1 would land one pixel past the end, at 256 for a width of 256, so it is
    // clamped to 255.
    const int x = std::clamp(int(uv.x * float(t.width)), 0, t.width - 1);
    const int y = std::clamp(int(uv.y * float(t.height)), 0, t.height - 1);
    const uint8_t* px = &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    return 0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2];
}

// Seen from above, the shape must be pressed in where the outline runs: a darker line on the
// candy's texture under every path point, lighter candy a few centimetres to either side, and a
// darker rim than the candy inside it. A texture drawn mirrored or off-centre misses the path.
TEST_P(CandyModelTest, TextureShowsTheOutlineAsADarkGrooveAndADarkerRim) {
    const Mesh* shape = PieceMesh(0, "ShapePiece", "Shape");
    const Mesh* left = PieceMesh(1, "LeftPiece", "Left");
    const Mesh* right = PieceMesh(2, "RightPiece", "Right");
    ASSERT_TRUE(shape && left && right);
    std::string error;
    auto tex = Assets::Load<Texture>(entry.value("candyTexture", ""), &error);
    ASSERT_NE(tex, nullptr) << error;
    tex->Finish();
    const std::vector<const Mesh*> pieces{shape, left, right};
    const auto& points = model->GetComponentInChildren<game::DalgonaPath>()->Points();
    ASSERT_GE(points.size(), 3u);
    // Near a cusp (the heart's top, the umbrella's hook) a side sample lands on the line again.
    auto nearLine = [&](Vec2 q) {
        // The samples lie 0.03 from their own path point, so this smaller radius normally rejects
        // one only where another stretch of the outline comes close.
        for (const auto& t : points)
            if (glm::length(Vec2(t->position().x, t->position().z) - q) < 0.02f) return true;
        return false;
    };
    double sides = 0;
    int sideCount = 0;
    for (size_t i = 0; i < points.size(); i += 3) {
        const Vec3 at = points[i]->position();
        // The direction is taken between the two neighbours of the point. Adding size - 1 rather
        // than subtracting 1 keeps the unsigned index from wrapping at point 0.
        const Vec3 along = points[(i + 1) % points.size()]->position() -
                           points[(i + points.size() - 1) % points.size()]->position();
        // Turning the direction by 90 degrees gives the sideways step: (1, 0) becomes (0, 1).
        // Which side is inside depends on the path's direction, but both get the same check.
        const Vec2 p(at.x, at.z), n = glm::normalize(Vec2(-along.z, along.x));
        Vec2 uv, uvIn, uvOut;
        ASSERT_TRUE(TopUv(pieces, p, uv)) << "point " << i;
        ASSERT_TRUE(TopUv(pieces, p + 0.03f * n, uvIn) && TopUv(pieces, p - 0.03f * n, uvOut))
            << "point " << i;
        const float groove = Luma(*tex, uv);
        for (const auto& [side, sideUv] : {std::pair{p + 0.03f * n, uvIn}, std::pair{p - 0.03f * n, uvOut}}) {
            if (nearLine(side)) continue;
            const float candy = Luma(*tex, sideUv);
            // If the candy beside the line has brightness 200, the groove must stay below 150.
            EXPECT_LT(groove, 0.75f * candy) << "point " << i << " at " << p.x << ", " << p.y;
            sides += candy;
            ++sideCount;
        }
    }
    double rim = 0;
    for (int k = 0; k < 32; ++k) {
        // The step is 2 pi / 32, so the samples go once round the disc just inside its edge.
        const float angle = float(k) * 0.19635f;
        Vec2 uv;
        ASSERT_TRUE(TopUv(pieces, 0.49f * Vec2(std::cos(angle), std::sin(angle)), uv));
        rim += Luma(*tex, uv) / 32;
    }
    // Each sampled point offers two sides, so with 60 points 20 are sampled and more than 20 of
    // the 40 side samples must remain. This also keeps the division below from having a zero
    // count.
    ASSERT_GT(sideCount, int(points.size() / 3));
    EXPECT_LT(rim, 0.8 * sides / sideCount);
}

TEST_P(CandyModelTest, SpritesHaveTheirSizes) {
    const struct {
        const char* key;
        int size;
    } sprites[] = {
        {"buttonSprite", 256}, {"previewSprite", 128}, {"crownSprite", 128}, {"crownLitSprite", 128}};
    for (const auto& s : sprites) {
        std::string error;
        auto tex = Assets::Load<Texture>(entry.value(s.key, ""), &error);
        ASSERT_NE(tex, nullptr) << s.key << ": " << error;
        tex->Finish();
        EXPECT_EQ(tex->width, s.size) << s.key;
        EXPECT_EQ(tex->height, s.size) << s.key;
        // Drawn on transparent: the corner is empty, and something is drawn.
        EXPECT_EQ(tex->pixels[3], 0) << s.key;
        int opaque = 0;
        // Starting at 3 and stepping by 4 visits the alpha bytes alone. Half-transparent edge
        // pixels do not count; a sprite of 128 needs more than 819 fully opaque ones.
        for (size_t i = 3; i < tex->pixels.size(); i += 4) opaque += tex->pixels[i] == 255;
        EXPECT_GT(opaque, s.size * s.size / 20) << s.key;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so the shape names must keep to that.
INSTANTIATE_TEST_SUITE_P(Shapes, CandyModelTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
