/*
 * Breaks flat prisms with concave or holed footprints, and a sphere, into Voronoi fragments, and
 * checks that the pieces are closed, face outwards and add up to the whole again. The shape
 * builders return a mesh together with its footprint area, which the tiling test compares with
 * fragment volume divided by thickness. Later tests go through game objects: pose, material and
 * motion of the fragments, reuse of a prepared outline, and the answer to an absent or broken
 * mesh. The cells depend on the global Random state, so tests that need the same cells on each run
 * seed it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/MeshFracture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {

using Outline = std::vector<Vec2>;  // counter-clockwise in (z, x), the footprint axes of a Y extrusion

// Shoelace formula, positive because the outline runs counter-clockwise: a unit square sums to 2
// and halves to 1. Walked the other way, the same square would give -1.
float OutlineArea(const Outline& o) {
    float a = 0;
    for (size_t i = 0; i < o.size(); ++i)
        a += o[i].x * o[(i + 1) % o.size()].y - o[(i + 1) % o.size()].x * o[i].y;
    return a * 0.5f;
}

// The outline's first coordinate becomes z and its second x. Since z cross x is +y, a
// counter-clockwise outline faces up, and Prism relies on that for its winding.
Vec3 At(const Vec2& p, float y) {
    return Vec3(p.y, y, p.x);
}

// A closed prism along local Y over [y0, y1], capped by fans from `hub` (the outline must be star-shaped
// around it) or, when `quads` is given, by those convex pieces, whose union is the outline.
std::shared_ptr<Mesh> Prism(const Outline& outline, float y0, float y1, const std::vector<Outline>& caps) {
    auto m = std::make_shared<Mesh>();
    m->name = "prism";
    // Each call adds a new vertex, so cap triangles and walls share none. Normals are therefore
    // not blended across the rim, and the uv test can tell top, bottom and side apart by normal.y.
    auto add = [&](const Vec3& p) {
        m->positions.push_back(p);
        return uint32_t(m->positions.size() - 1);
    };
    for (const Outline& cap : caps)
        for (size_t i = 1; i + 1 < cap.size(); ++i) {
            // Each convex piece is fanned from its first corner: four corners give the triangles
            // 0-1-2 and 0-2-3, seen from above.
            const uint32_t a = add(At(cap[0], y1)), b = add(At(cap[i], y1)), c = add(At(cap[i + 1], y1));
            m->indices.insert(m->indices.end(), {a, b, c});
            // The bottom repeats the triangle with its last two corners swapped, so that it faces
            // down.
            const uint32_t d = add(At(cap[0], y0)), e = add(At(cap[i], y0)), f = add(At(cap[i + 1], y0));
            m->indices.insert(m->indices.end(), {d, f, e});
        }
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // One quad per outline edge, wound to face away from a counter-clockwise outline. It spans
        // the whole edge even where the cap pieces divide it: the z = 0 side of the C is one wall
        // against three cap rectangles, so edges of the source mesh need not pair up.
        const uint32_t a0 = add(At(a, y0)), b0 = add(At(b, y0)), b1 = add(At(b, y1)), a1 = add(At(a, y1));
        m->indices.insert(m->indices.end(), {a0, b0, b1, a0, b1, a1});
    }
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// Ten corners 36 degrees apart, at radius 1 and 0.4 in turn, capped by triangles from the centre.
// The area is ten times 0.5 * 1 * 0.4 * sin(36°), about 1.176. The height of 0.05 has to agree
// with the thickness given in the test rows.
std::shared_ptr<Mesh> Star(float& area) {
    Outline o;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 ? 0.4f : 1.0f, a = float(i) * 0.6283185f;
        o.push_back(Vec2(r * std::cos(a), r * std::sin(a)));
    }
    area = OutlineArea(o);
    std::vector<Outline> fans;
    for (size_t i = 0; i < o.size(); ++i) fans.push_back({Vec2(0), o[i], o[(i + 1) % o.size()]});
    return Prism(o, -0.02f, 0.03f, fans);
}

std::shared_ptr<Mesh> CShape(float& area) {
    // A "C" opening towards +z: a spine along x and two arms, as three touching rectangles.
    const Outline o{{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.5f}, {2, 1.5f}, {2, 2}, {0, 2}};
    // The 2 by 2 square less the 1.5 by 1 notch: 2.5.
    area = OutlineArea(o);
    const std::vector<Outline> rects{{{0, 0}, {2, 0}, {2, 0.5f}, {0, 0.5f}},
                                     {{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.5f}, {0, 1.5f}},
                                     {{0, 1.5f}, {2, 1.5f}, {2, 2}, {0, 2}}};
    return Prism(o, 0, 0.1f, rects);
}

// A square with a square hole, capped by four bars around the hole (walls only outside: the footprint
// comes from the caps).
std::shared_ptr<Mesh> Ring(float& area) {
    const Outline o{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // The 2 by 2 square less the 1 by 1 hole. The outer outline knows nothing of the hole and
    // would give 4.
    area = 4 - 1;
    const std::vector<Outline> bars{{{0, 0}, {2, 0}, {2, 0.5f}, {0, 0.5f}},
                                    {{0, 1.5f}, {2, 1.5f}, {2, 2}, {0, 2}},
                                    {{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.5f}, {0, 1.5f}},
                                    {{1.5f, 0.5f}, {2, 0.5f}, {2, 1.5f}, {1.5f, 1.5f}}};
    return Prism(o, 0, 0.1f, bars);
}

// Closed and outward: every edge is met once in each direction, and the enclosed volume is positive.
void ExpectClosedOutward(const Mesh& m, const std::string& what) {
    // Corners are compared by position on a 1e-4 grid, not by index: faces that keep their own
    // vertices for flat normals would otherwise seem to have open edges everywhere.
    auto key = [&](uint32_t i) {
        const Vec3 p = m.positions[i] * 1e4f;
        return std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
    };
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = m.indices[t + size_t(e)], b = m.indices[t + size_t((e + 1) % 3)];
            ++edges[{key(a), key(b)}];
        }
    // Two neighbours with the same winding run along their shared edge in opposite directions. A
    // missing reverse means a hole, and unequal counts mean a flipped or doubled face.
    for (const auto& [edge, n] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        ASSERT_TRUE(reverse != edges.end()) << what << ": open edge";
        ASSERT_EQ(n, reverse->second) << what << ": edge used unevenly";
    }
    ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
    ASSERT_EQ(m.uvs.size(), m.positions.size()) << what;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        const Vec3 face = glm::cross(b - a, c - a);
        // The cross product of a sliver is too short to give a reliable direction, so its normal
        // is not compared.
        if (glm::length(face) < 1e-9f) continue;
        EXPECT_GT(glm::dot(face, m.normals[m.indices[t]]), 0) << what << ": normal against the winding";
    }
}

// Sums the signed volumes of the tetrahedra between the origin and each triangle. The parts
// outside the solid cancel, so the result is positive for a closed mesh that faces outwards,
// wherever the origin lies. Doubles keep that cancelling accurate.
double Volume(const Mesh& m) {
    double v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        v += glm::dot(
            glm::dvec3(m.positions[m.indices[t]]),
            glm::cross(glm::dvec3(m.positions[m.indices[t + 1]]), glm::dvec3(m.positions[m.indices[t + 2]])));
    return v / 6.0;
}

// One row of the tiling test. `make` builds the mesh and writes its footprint area, and
// `thickness` must equal the height that builder passes to Prism, because volumes are divided by
// it.
struct ShapeCase {
    const char* name;
    std::shared_ptr<Mesh> (*make)(float&);
    float thickness;
    int count;
    uint32_t seed;
};

class FlatFractureTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FlatFractureTest, FragmentsTileTheFootprintAsClosedPrisms) {
    const ShapeCase c = GetParam();
    Random::InitState(c.seed);
    float area = 0;
    auto mesh = c.make(area);
    const auto parts = MeshFracture::FractureMesh(*mesh, VoronoiSettings{c.count});
    // The count is a lower bound here: a concave or holed footprint may yield more fragments than
    // were asked for.
    ASSERT_GE(int(parts.size()), c.count);
    double sum = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string what = std::string(c.name) + " fragment " + std::to_string(i);
        ExpectClosedOutward(*parts[i], what);
        const double v = Volume(*parts[i]);
        EXPECT_GT(v, 0) << what;
        // A prism's volume over its thickness is its footprint. Overlapping fragments would push
        // the sum above the area and gaps would pull it below, with 1% allowed for rounding.
        sum += v / c.thickness;
        EXPECT_GE(parts[i]->boundsMin.y, mesh->boundsMin.y - 1e-5f);
        EXPECT_LE(parts[i]->boundsMax.y, mesh->boundsMax.y + 1e-5f);
    }
    EXPECT_NEAR(sum, area, area * 0.01) << c.name;
}

// The rows with a count of 1 ask for a single cell, so the C and the ring have to come through
// with notch and hole intact; a version that filled them would give 4 instead of 2.5 or 3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FlatFractureTest,
    ::testing::Values(ShapeCase{"star", Star, 0.05f, 5, 1}, ShapeCase{"star", Star, 0.05f, 12, 7},
                      ShapeCase{"C", CShape, 0.1f, 5, 3}, ShapeCase{"C", CShape, 0.1f, 9, 11},
                      ShapeCase{"C", CShape, 0.1f, 1, 5}, ShapeCase{"ring", Ring, 0.1f, 1, 4},
                      ShapeCase{"ring", Ring, 0.1f, 4, 8}));

// A picture laid on the top face from above must stay where it was on each fragment (a decal or a
// baked texture would otherwise jump about at the break); the bottom keeps its own mapping. uvs that
// are no planar map of the footprint fall back to each cap's own box.
TEST(MeshFractureUvTest, FragmentsKeepAPlanarTopMapping) {
    auto topMap = [](const Vec3& p) { return Vec2(0.3f * p.x + 0.5f, 0.5f - 0.3f * p.z); };
    // The star reaches 1 from its centre, so topMap stays within 0.2 to 0.8. This spot has u =
    // 0.9, and a bottom that wrongly took over the top's mapping would be noticed.
    const Vec2 bottomSpot(0.9f, 0.1f);
    for (bool planar : {true, false}) {
        SCOPED_TRACE(planar ? "planar" : "scrambled");
        Random::InitState(5);
        float area = 0;
        auto mesh = Star(area);
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            const Vec3& p = mesh->positions[i];
            // The offset follows the vertex index, so vertices at the same place get different uvs
            // and no planar map can fit them.
            const float jitter = planar ? 0.0f : 0.05f * float(i % 7);
            mesh->uvs.push_back(mesh->normals[i].y < -0.5f ? bottomSpot : topMap(p) + Vec2(jitter));
        }
        const auto parts = MeshFracture::FractureMesh(*mesh, VoronoiSettings{6});
        ASSERT_GE(parts.size(), 6u);
        int tops = 0;
        for (const auto& part : parts)
            for (size_t i = 0; i < part->positions.size(); ++i) {
                const Vec3& p = part->positions[i];
                const Vec2 uv = part->uvs[i];
                if (!planar) {
                    ASSERT_GE(uv.x, -1e-4f);
                    ASSERT_LE(uv.x, 1 + 1e-4f);
                    continue;
                }
                if (part->normals[i].y > 0.5f) {
                    ++tops;
                    ASSERT_NEAR(uv.x, topMap(p).x, 1e-4f);
                    ASSERT_NEAR(uv.y, topMap(p).y, 1e-4f);
                } else if (part->normals[i].y < -0.5f) {
                    ASSERT_NEAR(glm::length(uv - bottomSpot), 0, 1e-4f);
                } else {
                    ASSERT_NEAR(glm::length(uv - topMap(p)), 0, 1e-4f) << "a wall shows the edge above it";
                }
            }
        if (planar) {
            // Without a top vertex the checks above would pass having compared nothing.
            EXPECT_GT(tops, 0);
        }
    }
}

TEST(MeshFractureHullTest, ASolidThatIsNotFlatIsCutAsItsHull) {
    Random::InitState(2);
    const auto parts = MeshFracture::FractureMesh(*Primitives::Sphere(16, 12), VoronoiSettings{6});
    ASSERT_EQ(parts.size(), 6u);
    double sum = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        ExpectClosedOutward(*parts[i], "hull fragment " + std::to_string(i));
        sum += Volume(*parts[i]);
    }
    // The sphere's own volume is taken without its sign, so only the fragments have to prove their
    // winding.
    EXPECT_NEAR(sum, std::abs(Volume(*Primitives::Sphere(16, 12))), 0.01);
}

// Unites the world that game objects live in with gtest's Test.
struct MeshFractureObjectTest : testsupport::WorldFixture, ::testing::Test {};

TEST_F(MeshFractureObjectTest, FragmentsAreRootsAtThePiecesWorldPoseWithItsMaterial) {
    GameObject* candy = GameObject::Create("Candy");
    candy->transform()->SetPosition(Vec3(1, 2, 3));
    candy->transform()->SetLocalEulerAngles(Vec3(10, 30, 0));
    candy->transform()->SetLocalScale(Vec3(2));
    GameObject* piece = GameObject::Create("ShapePiece", candy->transform());
    piece->transform()->SetLocalPosition(Vec3(0.5f, 0, 0));
    piece->layer = 4;
    float area;
    piece->AddComponent<MeshFilter>()->mesh = Star(area);
    auto material = std::make_shared<Material>();
    piece->AddComponent<MeshRenderer>()->material = material;

    auto* shatter = piece->AddComponent<MeshFracture>();
    shatter->voronoiSettings.fragmentCount = 5;
    const auto fragments = shatter->Fracture();
    ASSERT_GE(fragments.size(), 5u);
    for (size_t i = 0; i < fragments.size(); ++i) {
        GameObject* f = fragments[i];
        EXPECT_EQ(f->name, "ShapePiece_fragment_" + std::to_string(i));
        EXPECT_EQ(f->parent(), nullptr);
        EXPECT_EQ(f->layer, 4);
        EXPECT_LT(glm::length(f->transform()->position() - piece->transform()->position()), 1e-4f);
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_GT(std::abs(glm::dot(f->transform()->rotation(), piece->transform()->rotation())), 1 - 1e-5f);
        EXPECT_LT(glm::length(f->transform()->lossyScale() - piece->transform()->lossyScale()), 1e-4f);
        ASSERT_NE(f->GetComponent<MeshFilter>(), nullptr);
        EXPECT_NE(f->GetComponent<MeshFilter>()->mesh, piece->GetComponent<MeshFilter>()->mesh);
        EXPECT_EQ(f->GetComponent<MeshRenderer>()->material, material);
    }
    // The pieces go away right after; the fragments must not go with them.
    Destroy(candy);
    // Destroying candy takes its child piece along; a frame passes so that this is finished before
    // the fragments are asked.
    Frames(1);
    for (GameObject* f : fragments) EXPECT_TRUE(f->IsAlive());
}

TEST_F(MeshFractureObjectTest, FragmentsBecomeFallingConvexBodies) {
    Random::InitState(9);
    GameObject* piece = GameObject::Create("Piece");
    piece->transform()->SetPosition(Vec3(0, 3, 0));
    float area;
    piece->AddComponent<MeshFilter>()->mesh = CShape(area);
    const auto fragments = MeshFracture::Fracture(*piece, VoronoiSettings{5});
    ASSERT_GE(fragments.size(), 5u);
    // The source piece is still there after a fracture, so it is switched off to keep it out of
    // the fragments' way.
    piece->SetActive(false);
    std::vector<Rigidbody*> bodies;
    for (GameObject* f : fragments) {
        // Bullet's triangle mesh shape is meant for static objects, so the collider is made convex
        // before the body is added.
        f->AddComponent<MeshCollider>()->SetConvex(true);
        auto* body = f->AddComponent<Rigidbody>();
        body->AddForce(Random::insideUnitSphere() * Random::Range(1.0f, 2.0f), ForceMode::VelocityChange);
        // A point in the unit sphere times at most 2 gives a speed of at most 2, and a velocity
        // change does not depend on mass.
        EXPECT_LE(glm::length(body->velocity()), 2.0f + 1e-5f);
        bodies.push_back(body);
    }
    Frames(30);
    // The centres start between 3 and 3.1, so each body must have dropped by more than half a
    // unit, even if its kick pointed upwards.
    for (Rigidbody* b : bodies) EXPECT_LT(b->worldCenterOfMass().y, 2.5f);
}

// The outline worked out ahead must give the very fragments a fracture from scratch gives, and must not
// outlive a change of the mesh.
struct PrepareCase {
    const char* name;
    bool changeMeshAfterPrepare;
};

// Takes only the parameter interface, since the fixture is already a Test; TestWithParam would
// bring in a second one.
class MeshFracturePrepareTest : public MeshFractureObjectTest,
                                public ::testing::WithParamInterface<PrepareCase> {};

TEST_P(MeshFracturePrepareTest, APreparedPieceBreaksAsAFreshOneWould) {
    float area;
    auto mesh = CShape(area);
    GameObject* piece = GameObject::Create("Piece");
    piece->AddComponent<MeshFilter>()->mesh = mesh;
    auto* shatter = piece->AddComponent<MeshFracture>();
    shatter->voronoiSettings.fragmentCount = 6;
    shatter->Prepare();
    if (GetParam().changeMeshAfterPrepare) {
        for (Vec3& p : mesh->positions) p *= Vec3(2, 1, 0.5f);
        // The positions are edited in place and the mesh pointer stays the same, so the version is
        // what tells the prepared outline that it is stale.
        ++mesh->version;
    }
    Random::InitState(21);
    const auto fresh = MeshFracture::FractureMesh(*mesh, shatter->voronoiSettings);
    // The same seed again gives both fractures the same random draws, which is why positions and
    // indices can be compared exactly.
    Random::InitState(21);
    const auto fragments = shatter->Fracture();
    ASSERT_EQ(fragments.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        const Mesh& m = *fragments[i]->GetComponent<MeshFilter>()->mesh;
        EXPECT_EQ(m.positions, fresh[i]->positions) << GetParam().name << ", fragment " << i;
        EXPECT_EQ(m.indices, fresh[i]->indices) << GetParam().name << ", fragment " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Outline, MeshFracturePrepareTest,
                         ::testing::Values(PrepareCase{"same mesh", false},
                                           PrepareCase{"mesh changed", true}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the row's own text, which has spaces, cannot serve.
                             return info.param.changeMeshAfterPrepare ? "Changed" : "Same";
                         });

TEST_F(MeshFractureObjectTest, ObjectWithoutAMeshGivesNothingAndSaysSo) {
    eng::LogCapture log;
    GameObject* empty = GameObject::Create("Empty");
    EXPECT_TRUE(MeshFracture::Fracture(*empty, VoronoiSettings{5}).empty());
    EXPECT_TRUE(log.Contains("MeshFracture"));
    auto broken = std::make_shared<Mesh>();
    broken->positions = {Vec3(0), Vec3(1, 0, 0)};
    // Index 7 points past the two positions; such a mesh must give an empty result instead of
    // being read out of bounds.
    broken->indices = {0, 1, 7};
    empty->AddComponent<MeshFilter>()->mesh = broken;
    EXPECT_TRUE(MeshFracture::Fracture(*empty, VoronoiSettings{5}).empty());
}

}  // namespace
