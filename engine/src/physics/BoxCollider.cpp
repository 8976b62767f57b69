#include "engine/physics/BoxCollider.h"

#include "BulletConvert.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::SetCenter(const Vec3& c) {
    center = c;
    Rebuild();
}

void BoxCollider::SetSize(const Vec3& s) {
    size = s;
    Rebuild();
}

Collider::ShapeBuild BoxCollider::BuildShape(const Vec3& scale) {
    ShapeBuild b;
    const Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps a box's margin inside its extents; it must stay below the half size.
    box->setMargin(MarginFor(half * 2.0f));
    b.shape = std::move(box);
    b.offset = b.centroid = center * scale;
    b.volume = 8 * half.x * half.y * half.z;
    return b;
}

}  // namespace eng
