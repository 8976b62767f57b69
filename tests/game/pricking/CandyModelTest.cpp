#include <gtest/gtest.h>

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
constexpr double kDiscArea = 3.14159265358979323846 * 0.5 * 0.5;

/// The generated candy shapes, in the order the game indexes them.
struct ShapeCase {
    const char* name;
    const char* templ;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}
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
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        if (std::abs(a.y - kTopY) > 1e-5f || std::abs(b.y - kTopY) > 1e-5f || std::abs(c.y - kTopY) > 1e-5f)
            continue;
        const Vec3 n = glm::cross(b - a, c - a);
        t.area += 0.5 * glm::length(n);
        if (n.y < 0) ++t.facingDown;
    }
    return t;
}

class CandyModelTest : public ::testing::TestWithParam<ShapeCase> {
  protected:
    void SetUp() override {
        testsupport::RegisterTypes();
        std::string error;
        ASSERT_TRUE(
            SceneLoader::ReadJsonFile(Assets::FullPath("generated/candy/shapes.json"), manifest, error))
            << error << " (the content_candy target generates it)";
        for (const Json& s : manifest["shapes"])
            if (s.value("name", "") == GetParam().name) entry = s;
        ASSERT_TRUE(entry.is_object()) << "no manifest entry for " << GetParam().name;
        ASSERT_EQ(entry.value("template", ""), GetParam().templ);

        auto asset = Assets::Load<TemplateAsset>(GetParam().templ, &error);
        ASSERT_NE(asset, nullptr) << error;
        model = Instantiate(*asset);
        ASSERT_NE(model, nullptr);
    }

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
        const Vec3 a = points[i]->position(), b = points[(i + 1) % points.size()]->position();
        EXPECT_NEAR(a.y, kTopY, 1e-6) << "point " << i;
        EXPECT_LT(glm::length(Vec2(a.x, a.z)), 0.34f) << "point " << i;
        const double seg = glm::length(b - a);
        length += seg;
        longest = std::max(longest, seg);
    }
    // The closing segment is implicit: a repeated first point would make a zero-length segment.
    EXPECT_GT(glm::length(points.back()->position() - points.front()->position()), 0.005f);
    EXPECT_LE(longest, 0.03) << "points too far apart for a traced line to cover";
    const double expected = entry.value("outlineLength", 0.0);
    EXPECT_NEAR(length, expected, 0.02 * expected);
    EXPECT_EQ(entry.value("pathPointCount", 0), int(points.size()));
}

TEST_P(CandyModelTest, PiecesSplitTheDiscAtTheOutlineAndXZero) {
    const Mesh* shape = PieceMesh(0, "ShapePiece", "Shape");
    const Mesh* left = PieceMesh(1, "LeftPiece", "Left");
    const Mesh* right = PieceMesh(2, "RightPiece", "Right");
    ASSERT_TRUE(shape && left && right);

    for (const Vec3& p : left->positions) ASSERT_GE(p.x, -1e-4f);
    for (const Vec3& p : right->positions) ASSERT_LE(p.x, 1e-4f);
    for (const Mesh* m : {shape, left, right}) {
        ASSERT_FALSE(m->positions.empty()) << m->name;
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
    EXPECT_EQ(s.facingDown + l.facingDown + r.facingDown, 0);
    EXPECT_GT(s.area, 0.05 * kDiscArea);
    EXPECT_NEAR(s.area + l.area + r.area, kDiscArea, 0.01 * kDiscArea);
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
        EXPECT_EQ(tex->width, s.size) << s.key;
        EXPECT_EQ(tex->height, s.size) << s.key;
        // Drawn on transparent: the corner is empty, and something is drawn.
        EXPECT_EQ(tex->pixels[3], 0) << s.key;
        int opaque = 0;
        for (size_t i = 3; i < tex->pixels.size(); i += 4) opaque += tex->pixels[i] == 255;
        EXPECT_GT(opaque, s.size * s.size / 20) << s.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CandyModelTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
