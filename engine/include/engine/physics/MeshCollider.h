#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

class btTriangleMesh;

namespace eng {

/// A collider from a mesh: its convex hull when `convex` (may move with a Rigidbody), otherwise the
/// triangles themselves, which only ever stand still. Without `sharedMesh` it takes the MeshFilter's.
class MeshCollider : public Collider {
    DALGONA_COMPONENT(MeshCollider, Collider)
  public:
    MeshCollider();  // out of line: the Bullet members are incomplete here
    ~MeshCollider() override;

    bool convex = false;
    std::shared_ptr<Mesh> sharedMesh;

    /// Changes the mesh or convexity after the collider was built.
    void SetMesh(std::shared_ptr<Mesh> mesh);
    void SetConvex(bool value);

    static void Describe(Fields<MeshCollider>& f) {
        f.Field("convex", &MeshCollider::convex).Field("sharedMesh", &MeshCollider::sharedMesh);
    }

  protected:
    ShapeBuild BuildShape(const Vec3& scale) override;
    bool CanMove() const override { return convex; }

  private:
    std::unique_ptr<btTriangleMesh> triangles;  // kept alive for the triangle shape
};

}  // namespace eng
