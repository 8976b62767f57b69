/*
 * Turns a mesh into a Bullet collision shape in one of two forms. With convex set, the vertices
 * become a hull with an estimated volume and centroid; otherwise the triangles become a BVH shape
 * with volume zero. Both setters store their value before calling Rebuild. Scale is baked into the
 * points, so a shape fits only the scale it was built with.
 */
#include "engine/physics/MeshCollider.h"

#include "BulletConvert.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/MeshFilter.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(MeshCollider)

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh = std::move(mesh);
    Rebuild();
}

void MeshCollider::SetConvex(bool value) {
    convex = value;
    Rebuild();
}

Collider::ShapeBuild MeshCollider::BuildShape(const Vec3& scale) {
    ShapeBuild b;
    // A mesh taken from the filter stays in sharedMesh, so later builds ignore the filter while
    // that is set.
    if (!sharedMesh)
        if (auto* filter = GetComponent<MeshFilter>()) sharedMesh = filter->mesh;
    if (!sharedMesh || sharedMesh->positions.size() < 3 || sharedMesh->indices.size() < 3) {
        Log::Warning("MeshCollider: no mesh to collide with. (" + gameObject()->Path() + ")");
        return b;
    }
    const Mesh& m = *sharedMesh;
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        Vec3 lo(1e30f), hi(-1e30f);
        for (const Vec3& p : m.positions) {
            const Vec3 s = p * scale;
            // False puts off the bounds update, which then runs once after the loop.
            hull->addPoint(ToBt(s), false);
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        hull->recalcLocalAabb();
        hull->setMargin(MarginFor(hi - lo));
        // The hull's mass centre, from the closed mesh's signed tetrahedra; the box centre otherwise.
        double vol = 0;
        glm::dvec3 c(0);
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const glm::dvec3 a(m.positions[m.indices[i]] * scale), bb(m.positions[m.indices[i + 1]] * scale),
                cc(m.positions[m.indices[i + 2]] * scale);
            // Signed volume of the tetrahedron from the origin: corners (1,0,0), (0,1,0), (0,0,1)
            // give 1/6. Reversed winding flips both vol and c, so c / vol is unchanged.
            const double v = glm::dot(a, glm::cross(bb, cc)) / 6.0;
            vol += v;
            c += v * (a + bb + cc) / 4.0;
        }
        const Vec3 box = hi - lo;
        if (std::abs(vol) > 1e-12 * std::max(1.0, double(box.x * box.y * box.z))) {
            b.centroid = Vec3(c / vol);
            b.volume = float(std::abs(vol));
        } else {
            b.centroid = (lo + hi) * 0.5f;
            // The floor keeps a flat box's volume above zero: 2 x 0 x 3 gives 0.0006.
            b.volume = std::max(box.x, 1e-4f) * std::max(box.y, 1e-4f) * std::max(box.z, 1e-4f);
        }
        if (glm::any(glm::lessThan(b.centroid, lo)) || glm::any(glm::greaterThan(b.centroid, hi)))
            b.centroid = (lo + hi) * 0.5f;  // an open or inside-out mesh
        b.shape = std::move(hull);
        return b;
    }
    triangles = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
        if (ia >= m.positions.size() || ib >= m.positions.size() || ic >= m.positions.size()) continue;
        triangles->addTriangle(ToBt(m.positions[ia] * scale), ToBt(m.positions[ib] * scale),
                               ToBt(m.positions[ic] * scale));
    }
    if (triangles->getNumTriangles() == 0) {
        Log::Warning("MeshCollider: the mesh has no valid triangles. (" + gameObject()->Path() + ")");
        return b;
    }
    // The shape keeps only a pointer to the triangles, so the member must outlive it.
    b.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    b.volume = 0;
    return b;
}

}  // namespace eng
