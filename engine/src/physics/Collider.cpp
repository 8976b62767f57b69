/*
 * Ties a collider's enabled time to the physics world and keeps its Bullet shape current. Enabling
 * acquires the world and refreshes the object there; a rebuild request only marks the shape dirty,
 * and EnsureShape builds it when asked.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "BulletConvert.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Collider)

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
    physics = &PhysicsWorld::Acquire(*gameObject()->world());
    registered = true;
    physics->Refresh(gameObject());
}

void Collider::OnDisable() {
    if (!physics) return;
    registered = false;
    physics->RemoveStandalone(this);
    physics->Refresh(gameObject());
    attachedBody = nullptr;
    // Release balances the Acquire in OnEnable and comes last, after the calls that still need the
    // world.
    PhysicsWorld* p = physics;
    physics = nullptr;
    p->Release();
}

void Collider::Rebuild() {
    shapeDirty = true;
    if (registered && physics) physics->Refresh(gameObject());
}

void Collider::ApplySurface(btCollisionObject& object) const {
    object.setFriction(std::max(friction, 0.0f));
    object.setRestitution(std::clamp(bounciness, 0.0f, 1.0f));
    object.setRollingFriction(std::max(rollingFriction, 0.0f));
    object.setSpinningFriction(std::max(rollingFriction, 0.0f));
}

bool Collider::EnsureShape() {
    const Vec3 scale = glm::abs(transform()->lossyScale());
    // A shape fits one scale only, so a changed scale also forces a build. A failed build leaves
    // no shape, and the next call tries again.
    if (shape && !shapeDirty && glm::length(scale - builtScale) < 1e-6f) return true;
    ShapeBuild b = BuildShape(scale);
    shapeDirty = false;
    builtScale = scale;
    shape = std::move(b.shape);
    if (!shape) return false;
    shape->setUserPointer(this);
    offset = b.offset;
    centroid = b.centroid;
    volume = b.volume;
    return true;
}

}  // namespace eng
