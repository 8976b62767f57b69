/*
 * Update carries the ray's object along with the target, and LateUpdate places or hides the marker
 * from the hits the Raycaster holds by then.
 */
#include "framework/scene/SurfaceMarker.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/GameObject.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SurfaceMarker)

void SurfaceMarker::Update() {
    if (const eng::Transform* target = follow.Get()) {
        transform()->SetPosition(target->position());
        transform()->SetRotation(eng::Quat(1, 0, 0, 0));
    }
}

void SurfaceMarker::LateUpdate() {
    const Raycaster* ray = raycaster.Get();
    eng::Transform* m = marker.Get();
    if (!ray || !m) return;
    // The entry GetNormal reads: the first that is not empty.
    const eng::RaycastHit* hit = nullptr;
    // This threshold must match the one in Raycaster.cpp, or the point and the normal could come
    // from different hits.
    for (const eng::RaycastHit& h : ray->Results())
        if (glm::length(h.point) >= 1e-5f) {
            hit = &h;
            break;
        }
    m->gameObject()->SetActive(hit != nullptr);
    if (!hit) return;
    const eng::Vec3 normal = ray->GetNormal();
    m->SetPosition(hit->point + normal * lift);
    // glm::rotation expects unit vectors, hence the normalize.
    m->SetRotation(glm::rotation(eng::Vec3(0, 1, 0), glm::normalize(normal)));
}

}  // namespace fw
