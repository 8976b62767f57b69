#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Primitives.h"

namespace eng {
namespace {

// Every triangle of a built-in mesh must face the way its surface does (the renderer culls back faces,
// so a reversed winding makes the mesh vanish from the front), and its vertex normals must agree.
struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    // Which way a triangle at a point should face: outward from the middle, or one fixed direction.
    std::function<Vec3(const Vec3& centroid)> facing;
};

Vec3 Outward(const Vec3& p) {
    return p;
}

TEST(Primitives, TrianglesAndNormalsFaceOutOfTheSurface) {
    const Case cases[] = {
        {"cube", [] { return Primitives::Cube(); }, Outward},
        {"sphere", [] { return Primitives::Sphere(); }, Outward},
        {"cylinder", [] { return Primitives::Cylinder(); }, Outward},
        {"capsule", [] { return Primitives::Capsule(); }, Outward},
        {"disc", [] { return Primitives::Disc(); }, [](const Vec3&) { return Vec3(0, 1, 0); }},
        {"plane", [] { return Primitives::Plane(); }, [](const Vec3&) { return Vec3(0, 1, 0); }},
        {"quad", [] { return Primitives::Quad(); }, [](const Vec3&) { return Vec3(0, 0, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Mesh> m = c.make();
        ASSERT_FALSE(m->indices.empty());
        ASSERT_EQ(m->normals.size(), m->positions.size());
        int wrongWinding = 0, wrongNormals = 0;
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const Vec3 &a = m->positions[m->indices[i]], &b = m->positions[m->indices[i + 1]],
                       &c2 = m->positions[m->indices[i + 2]];
            const Vec3 face = glm::cross(b - a, c2 - a);
            if (glm::length(face) < 1e-9f) continue;  // a sliver at a pole
            const Vec3 want = c.facing((a + b + c2) / 3.0f);
            if (glm::dot(face, want) <= 0) ++wrongWinding;
            for (size_t k = 0; k < 3; ++k)
                if (glm::dot(m->normals[m->indices[i + k]], want) <= 0) ++wrongNormals;
        }
        EXPECT_EQ(wrongWinding, 0);
        EXPECT_EQ(wrongNormals, 0);
    }
}

// Lathed shapes close on a seam of doubled vertices. The normals there must match those of the same
// point on the other side, or the shading breaks along a line (down the front of every head).
TEST(Primitives, LathedShapesShadeSmoothlyAcrossTheirSeam) {
    const std::pair<const char*, std::shared_ptr<Mesh>> meshes[] = {{"sphere", Primitives::Sphere()},
                                                                    {"capsule", Primitives::Capsule()},
                                                                    {"cylinder", Primitives::Cylinder()}};
    for (const auto& [name, m] : meshes) {
        int seams = 0;
        for (size_t i = 0; i < m->positions.size(); ++i)
            for (size_t j = i + 1; j < m->positions.size(); ++j)
                // On the axis (a pole) the vertices meet in a point, each facing its own slice.
                if (glm::length(Vec2(m->positions[i].x, m->positions[i].z)) > 1e-4f)
                    if (glm::length(m->positions[i] - m->positions[j]) < 1e-6f &&
                        glm::dot(m->normals[i], m->normals[j]) > 0.5f) {
                        ++seams;
                        EXPECT_NEAR(glm::length(m->normals[i] - m->normals[j]), 0, 1e-4f)
                            << name << " at " << i;
                    }
        EXPECT_GT(seams, 0) << name;
    }
}

TEST(Primitives, DiscIsAFlatOctagonOfHalfUnitRadius) {
    const std::shared_ptr<Mesh> m = Primitives::Disc();
    EXPECT_FLOAT_EQ(m->boundsMin.y, 0.0f);
    EXPECT_FLOAT_EQ(m->boundsMax.y, 0.0f);
    // Eight rim points and nothing else, fanned into six triangles that cover the polygon once.
    ASSERT_EQ(m->positions.size(), 8u);
    for (const Vec3& p : m->positions) EXPECT_NEAR(glm::length(p), 0.5f, 1e-5f);
    ASSERT_EQ(m->indices.size(), 6u * 3u);
    float area = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        const Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                   c = m->positions[m->indices[i + 2]];
        area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    EXPECT_NEAR(area, 4.0f * 0.25f * std::sin(glm::two_pi<float>() / 8.0f), 1e-4f);
}

}  // namespace
}  // namespace eng
