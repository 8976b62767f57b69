/*
 * Turns a physics overlap query into a stored result list and events. Awake must run first,
 * because it caches the transform Query uses and sizes both arrays. Each Update then clears the
 * old state, lets Query write raw pointers into found, copies the hits into collisionResults and
 * raises the events. The point tests work from current transforms and sizes alone, so they don't
 * depend on the last query.
 */
#include "framework/scene/CollisionDetector.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace fw {
namespace {

// With half 0.5, a value of 0.5 passes only when inclusive. A zero half accepts just 0 when
// inclusive and nothing otherwise.
bool Within(float value, float half, bool inclusive) {
    return inclusive ? (-half <= value && value <= half) : (-half < value && value < half);
}

}  // namespace

DALGONA_DEFINE_COMPONENT(CollisionDetector)

void CollisionDetector::Awake() {
    trans = transform();
    // Cast to size_t, a negative length would become a huge element count in the assigns below.
    if (resultLength < 0) {
        eng::Log::Warning("CollisionDetector: resultLength is negative, no results are kept. (" +
                          gameObject()->name + ")");
        resultLength = 0;
    }
    collisionResults.assign(size_t(resultLength), {});
    found.assign(size_t(resultLength), nullptr);
}

void CollisionDetector::Update() {
    Clear();
    const int count = Query();
    detectedCollision = count > 0;
    if (!detectedCollision) {
        OnDetectNothing.Invoke();
        return;
    }
    // Every hit is stored before the first event, so a listener reading CollisionResults sees the
    // whole frame. The loop below rechecks each reference, skipping entries that a listener has
    // emptied, for example through Clear.
    for (int i = 0; i < count; ++i) collisionResults[size_t(i)] = found[size_t(i)];
    for (const eng::Ref<eng::Collider>& result : collisionResults)
        if (eng::Collider* c = result.Get()) OnDetectCollision.Invoke(c->gameObject());
}

void CollisionDetector::Clear() {
    detectedCollision = false;
    for (auto& result : collisionResults) result.Reset();
}

int CollisionDetector::Query() {
    const int capacity = int(found.size());
    const eng::Vec3 center = trans->TransformPoint(centerOffset);
    switch (shape) {
        case CollisionDetectorShape::Box:
            // The query takes half extents: size 3 at world scale 2 gives 3 on that axis.
            return eng::Physics::OverlapBoxNonAlloc(center, trans->lossyScale() * size * 0.5f, found.data(),
                                                    capacity, trans->rotation(), layerMask);
        case CollisionDetectorShape::Sphere:
            return eng::Physics::OverlapSphereNonAlloc(center, radius * trans->lossyScale().x, found.data(),
                                                       capacity, layerMask);
    }
    return 0;
}

bool CollisionDetector::CheckInsideDetector(const eng::Vec3& pos, bool checkX, bool checkY,
                                            bool checkZ) const {
    const eng::Transform* t = transform();
    const eng::Vec3 local = pos - (t->position() + centerOffset);
    const eng::Vec3 half = t->lossyScale() * size * 0.5f;
    return (!checkX || Within(local.x, half.x, true)) && (!checkY || Within(local.y, half.y, true)) &&
           (!checkZ || Within(local.z, half.z, true));
}

bool CollisionDetector::PointInOABB(const eng::Vec3& point, const eng::BoxCollider& box) {
    const eng::Vec3 local = box.transform()->InverseTransformPoint(point) - box.center;
    const eng::Vec3 half = box.size * 0.5f;
    return Within(local.x, half.x, false) && Within(local.y, half.y, false) && Within(local.z, half.z, false);
}

bool CollisionDetector::PointInOABB(const eng::Vec3& point, bool checkX, bool checkY, bool checkZ) const {
    // The inverse transform already removes scale, so size stays unscaled here. At scale 2 with no
    // offset, a point 0.8 away along an axis becomes 0.4, inside a half of 0.5.
    const eng::Vec3 local = transform()->InverseTransformPoint(point) - centerOffset;
    const eng::Vec3 half = size * 0.5f;
    return (!checkX || Within(local.x, half.x, true)) && (!checkY || Within(local.y, half.y, true)) &&
           (!checkZ || Within(local.z, half.z, true));
}

}  // namespace fw
