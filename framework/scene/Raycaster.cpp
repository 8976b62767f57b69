/*
 * Update recasts the ray into the hit array that Awake sized, and GetNormal reads the first filled
 * entry of the latest cast.
 */
#include "framework/scene/Raycaster.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Physics.h"

namespace fw {
namespace {

// Vectors closer than this count as equal (the engine's approximate vector equality).
constexpr float equalDistance = 1e-5f;

// Both sides are squared, which spares a square root.
bool IsEmpty(const eng::RaycastHit& hit) {
    return glm::dot(hit.point, hit.point) < equalDistance * equalDistance;
}

}  // namespace

DALGONA_DEFINE_COMPONENT(Raycaster)

void Raycaster::Awake() {
    trans = transform();
    // A negative count cast to size_t would ask assign for an enormous array.
    if (resultSize < 0) {
        eng::Log::Warning("Raycaster: resultSize is negative, no hits are kept. (" + gameObject()->name +
                          ")");
        resultSize = 0;
    }
    results.assign(size_t(resultSize), {});
}

void Raycaster::Update() {
    Cast();
}

bool Raycaster::Cast() {
    if (!trans) return false;
    // Marks old entries empty, so that when three hits are followed by one, the other two are not
    // read as current.
    for (eng::RaycastHit& hit : results) hit.point = eng::Vec3(0);
    // With w = 0 the object's translation stays out of the direction.
    const eng::Vec3 worldDirection = eng::Vec3(trans->localToWorldMatrix() * glm::vec4(direction, 0));
    return eng::Physics::RaycastNonAlloc(trans->position(), worldDirection, results.data(),
                                         int(results.size()), length, mask) > 0;
}

eng::Vec3 Raycaster::GetNormal() const {
    for (const eng::RaycastHit& hit : results)
        if (!IsEmpty(hit)) return hit.normal;
    return eng::Vec3(0, 1, 0);
}

}  // namespace fw
