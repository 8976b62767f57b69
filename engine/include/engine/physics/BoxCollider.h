#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// A box around a centre in the object's local space (scaled with the object).
class BoxCollider : public Collider {
    DALGONA_COMPONENT(BoxCollider, Collider)
  public:
    Vec3 center{0};
    Vec3 size{1};

    /// Changes the box after the collider was built.
    void SetCenter(const Vec3& c);
    void SetSize(const Vec3& s);

    static void Describe(Fields<BoxCollider>& f) {
        f.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
    }

  protected:
    ShapeBuild BuildShape(const Vec3& scale) override;
};

}  // namespace eng
