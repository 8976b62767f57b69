/*
 * Gives a collider its Bullet sphere and calls Rebuild after a change of centre or radius.
 */
#include "engine/physics/SphereCollider.h"

#include "BulletConvert.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(SphereCollider)

void SphereCollider::SetCenter(const Vec3& c) {
    center = c;
    Rebuild();
}

void SphereCollider::SetRadius(float r) {
    radius = r;
    Rebuild();
}

Collider::ShapeBuild SphereCollider::BuildShape(const Vec3& scale) {
    ShapeBuild b;
    // The largest axis decides, as the sphere stays round: radius 0.5 at scale (1, 2, 3) becomes
    // 1.5.
    const float r = std::max(std::abs(radius) * std::max(scale.x, std::max(scale.y, scale.z)), 1e-4f);
    b.shape = std::make_unique<btSphereShape>(r);
    b.offset = b.centroid = center * scale;
    b.volume = 4.18879f * r * r * r;
    return b;
}

}  // namespace eng
