/*
 * Builds the builtin meshes in code and registers them by name. The cube, quad and plane are made
 * of AddQuad faces with given normals; the sphere, cylinder, capsule and cone are profiles that
 * Lathe spins about Y, computing normals from the triangles. Every shape ends in Finish, which
 * needs the positions complete because it takes the bounds from them.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace eng {
namespace {

// Front faces are clockwise seen from outside, matching Mesh::RecalculateNormals.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // Read before the corners are pushed, so that the indices point at this quad's own vertices.
    const uint32_t base = uint32_t(m.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    // Seen from the front, the corners run bottom left, top left, top right, bottom right, which
    // makes both triangles clockwise.
    m.uvs.insert(m.uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->RecalculateBounds();
    ++m->version;
    return m;
}

// A flat circle across Y at height y, facing up or down, as a fan around its centre.
void AddCap(Mesh& m, float y, float radius, int segments, bool up) {
    // The cap gets its own rim vertices instead of sharing the side's, so RecalculateNormals does
    // not blend the two and the edge stays sharp. No normals are pushed here; the caller computes
    // them afterwards.
    const uint32_t centre = uint32_t(m.positions.size());
    m.positions.push_back({0, y, 0});
    m.uvs.push_back({0.5f, 0.5f});
    // The first rim point is repeated at the end with s == segments, so b = a + 1 below needs no
    // wrap-around.
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * float(s) / float(segments);
        m.positions.push_back({radius * std::sin(a), y, radius * std::cos(a)});
        m.uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = centre + 1 + uint32_t(s), b = a + 1;
        // The rim runs from +Z towards +X, and Z cross X is +Y, so centre, a, b faces up and the
        // swapped order down.
        if (up)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

// A surface of revolution about Y from a profile of (radius, y) points, bottom to top.
std::shared_ptr<Mesh> Lathe(const std::vector<glm::vec2>& profile, int segments, bool capBottom, bool capTop,
                            const char* name) {
    auto m = std::make_shared<Mesh>();
    const int rows = int(profile.size());
    // Each ring has segments + 1 vertices, the last at the first one's place, because u must be 0
    // on one side of the seam and 1 on the other.
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * float(s) / float(segments);
            m->positions.push_back({profile[size_t(r)].x * std::sin(a), profile[size_t(r)].y,
                                    profile[size_t(r)].x * std::cos(a)});
            // Both divisions need a nonzero divisor: at least one segment and two profile points.
            m->uvs.push_back({float(s) / float(segments), float(r) / float(rows - 1)});
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 4 segments a ring holds 5 vertices, so r = 1 and s = 2 give i0 = 7, i1 = 8, j0
            // = 12 and j1 = 13.
            const uint32_t i0 = uint32_t(r * (segments + 1) + s), i1 = i0 + 1;
            const uint32_t j0 = i0 + uint32_t(segments + 1), j1 = j0 + 1;
            // Clockwise seen from outside, like every other front face.
            m->indices.insert(m->indices.end(), {i0, j1, j0, i0, i1, j1});
        }
    // The caps come after all the rings, so the seam loop below still finds ring r at r *
    // (segments + 1).
    if (capBottom) AddCap(*m, profile.front().y, profile.front().x, segments, false);
    if (capTop) AddCap(*m, profile.back().y, profile.back().x, segments, true);
    m->RecalculateNormals();
    // The seam's two columns share their positions but each sees the faces on one side only: give
    // both the normal of the whole ring there, or every lathed shape shows a crease down its front.
    for (int r = 0; r < rows; ++r) {
        const size_t first = size_t(r) * size_t(segments + 1), last = first + size_t(segments);
        const Vec3 n = m->normals[first] + m->normals[last];
        // A sum near zero has no usable direction, so both normals then stay as they are.
        if (glm::length(n) > 1e-6f) m->normals[first] = m->normals[last] = glm::normalize(n);
    }
    return Finish(m, name);
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Cube() {
    // Each face has its own four vertices, 24 in all, because a cube corner needs a different
    // normal for each of its three faces.
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    AddQuad(*m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // front (-Z)
    AddQuad(*m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // back (+Z)
    AddQuad(*m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // left
    AddQuad(*m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});       // right
    AddQuad(*m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});       // top
    AddQuad(*m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
    return Finish(m, "cube");
}

std::shared_ptr<Mesh> Primitives::Sphere(int segments, int rings) {
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        // The angle climbs from -90 to 90 degrees, pole to pole, for a sphere of diameter 1. With
        // 4 rings, r = 1 gives -45 degrees: radius 0.354, y -0.354. The radius shrinks to about
        // zero at the poles, so no caps are needed.
        const float a = glm::pi<float>() * (float(r) / float(rings) - 0.5f);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    return Lathe(profile, segments, false, false, "sphere");
}

std::shared_ptr<Mesh> Primitives::Cylinder(int segments) {
    return Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, segments, true, true, "cylinder");
}

std::shared_ptr<Mesh> Primitives::Disc(int segments) {
    auto m = std::make_shared<Mesh>();
    // A fan from the first rim point: no centre vertex, segments - 2 triangles.
    for (int s = 0; s < segments; ++s) {
        const float a = glm::two_pi<float>() * float(s) / float(segments);
        m->positions.push_back({0.5f * std::sin(a), 0, 0.5f * std::cos(a)});
        m->uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // Five segments give 0 1 2, 0 2 3 and 0 3 4, all facing up; three give a single triangle.
    for (int s = 1; s + 1 < segments; ++s)
        m->indices.insert(m->indices.end(), {0u, uint32_t(s), uint32_t(s + 1)});
    m->RecalculateNormals();
    return Finish(m, "disc");
}

std::shared_ptr<Mesh> Primitives::Capsule(int segments, int rings) {
    std::vector<glm::vec2> profile;
    // The hemispheres' centres lie at -half and half, so the capsule is 0.5 wide and reaches from
    // y = -0.5 to 0.5.
    const float r = 0.25f, half = 0.25f;
    for (int i = 0; i <= rings; ++i) {
        const float a = glm::half_pi<float>() * (float(i) / float(rings) - 1.0f);
        profile.push_back({r * std::cos(a), -half + r * std::sin(a)});
    }
    // The first loop ended at radius r and y = -half, and this one starts at radius r and y =
    // half. Lathe joins those two rows into the straight side.
    for (int i = 0; i <= rings; ++i) {
        const float a = glm::half_pi<float>() * float(i) / float(rings);
        profile.push_back({r * std::cos(a), half + r * std::sin(a)});
    }
    return Lathe(profile, segments, false, false, "capsule");
}

std::shared_ptr<Mesh> Primitives::Cone(int segments) {
    // The base lies at y = 0, not centred like the cylinder. The tip's radius is tiny but not
    // zero, so both triangles of each segment keep some area and count towards the slanted normals
    // there.
    return Lathe({{0.5f, 0.0f}, {0.0001f, 1.0f}}, segments, true, false, "cone");
}

std::shared_ptr<Mesh> Primitives::Quad() {
    auto m = std::make_shared<Mesh>();
    // Faces -Z, like the cube's front.
    AddQuad(*m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return Finish(m, "quad");
}

std::shared_ptr<Mesh> Primitives::Plane() {
    auto m = std::make_shared<Mesh>();
    AddQuad(*m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    // The plane is 10 units wide, so this makes the uvs advance by one per unit.
    for (auto& uv : m->uvs) uv *= 10.0f;
    return Finish(m, "plane");
}

void Primitives::RegisterBuiltinMeshes() {
    Assets::Put<Mesh>("builtin/cube", Cube());
    Assets::Put<Mesh>("builtin/sphere", Sphere());
    Assets::Put<Mesh>("builtin/cylinder", Cylinder());
    Assets::Put<Mesh>("builtin/capsule", Capsule());
    Assets::Put<Mesh>("builtin/disc", Disc());
    // The cheapest flat shape, for what is smaller than a pixel on screen.
    Assets::Put<Mesh>("builtin/triangle", Disc(3));
    Assets::Put<Mesh>("builtin/cone", Cone());
    Assets::Put<Mesh>("builtin/quad", Quad());
    Assets::Put<Mesh>("builtin/plane", Plane());
}

}  // namespace eng
