#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// A sphere around a centre in the object's local space; the radius scales with the largest axis.
class SphereCollider : public Collider {
    DALGONA_COMPONENT(SphereCollider, Collider)
  public:
    Vec3 center{0};
    float radius = 0.5f;

    /// Changes the sphere after the collider was built.
    void SetCenter(const Vec3& c);
    void SetRadius(float r);

    static void Describe(Fields<SphereCollider>& f) {
        f.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
    }

  protected:
    ShapeBuild BuildShape(const Vec3& scale) override;
};

}  // namespace eng
