/*
 * Keeps a Bullet rigid body in step with the component's settings. OnEnable and OnDisable register
 * with a PhysicsWorld, whose Refresh builds the body from the colliders on the same object. While
 * there is no body, velocities live in the pending fields: BuildBody hands them to a new dynamic
 * body and RemoveBody fills them again. The applied fields remember what Bullet was last told, so
 * ApplySettings redoes mass, gravity and damping only on a change. PhysicsWorld calls
 * ApplySettings before stepping and TrackRest after each step of an active dynamic body.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "BulletConvert.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Rigidbody)

namespace {
// Bullet damps by a fraction per second; drag here slows like v' = v / (1 + drag * dt) each step.
float DampingFor(float drag) {
    if (drag <= 0) return 0;
    const double perStep = 1.0 / (1.0 + drag * PhysicsWorld::fixedTimeStep);
    // Bullet scales velocity by (1 - damping)^dt, so the per-step factor is raised to the number
    // of steps in a second. With drag 1 and a step of 0.02 s, 1 / 1.02 = 0.980, its 50th power is
    // 0.372 and the damping is 0.628.
    return float(std::clamp(1.0 - std::pow(perStep, 1.0 / PhysicsWorld::fixedTimeStep), 0.0, 1.0));
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    physics = &PhysicsWorld::Acquire(*gameObject()->world());
    // Refresh considers registered bodies only, so the flag must be set before the call.
    registered = true;
    physics->Refresh(gameObject());
}

// Clearing the flag first makes Refresh pass over this body and rehouse the colliders without it.
// Release comes last because the last user's Release deletes the PhysicsWorld.
void Rigidbody::OnDisable() {
    if (!physics) return;
    registered = false;
    physics->RemoveBody(this);
    physics->Refresh(gameObject());
    PhysicsWorld* p = physics;
    physics = nullptr;
    p->Release();
}

void Rigidbody::ApplySettings() {
    if (!body) return;
    // Bullet treats mass 0 as immovable, so a dynamic body keeps a tiny mass instead.
    const float m = std::max(mass, 1e-7f);
    if (appliedKinematic != isKinematic || appliedMass != m) {
        // Bullet sorts bodies into static and moving ones when they enter the world: re-enter.
        const bool inWorld = body->isInWorld() && physics;
        if (inWorld) physics->Dynamics().removeRigidBody(body.get());
        appliedKinematic = isKinematic;
        appliedMass = m;
        if (isKinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setMassProps(0, btVector3(0, 0, 0));
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            if (compound && compound->getNumChildShapes() > 0) compound->calculateLocalInertia(m, inertia);
            // A body without solid colliders has an empty compound and no inertia, which Bullet
            // takes as unable to turn. Mass 2 gets 0.2 on each axis.
            if (inertia.isZero()) inertia.setValue(m * 0.1f, m * 0.1f, m * 0.1f);
            body->setMassProps(m, inertia);
            body->updateInertiaTensor();
            // Forced, because setActivationState would not replace the DISABLE_DEACTIVATION left
            // from a kinematic spell.
            body->forceActivationState(ACTIVE_TAG);
        }
        appliedGravity = !useGravity;  // entering the world resets Bullet's gravity
        if (inWorld)
            physics->Dynamics().addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter,
                                             btBroadphaseProxy::AllFilter);
    }
    if (appliedGravity != useGravity) {
        appliedGravity = useGravity;
        const Vec3 g = useGravity ? Physics::gravity() : Vec3(0);
        if (useGravity)
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(g));
    }
    // BuildBody sets the applied values to NaN, which differs from everything, so a new body gets
    // its damping here.
    if (appliedDrag != drag || appliedAngularDrag != angularDrag) {
        appliedDrag = drag;
        appliedAngularDrag = angularDrag;
        body->setDamping(DampingFor(drag), DampingFor(angularDrag));
    }
    // Bullet keeps one surface per body: the first collider's.
    if (compound && compound->getNumChildShapes() > 0)
        if (const auto* first = static_cast<const Collider*>(compound->getChildShape(0)->getUserPointer()))
            first->ApplySurface(*body);
    // Bullet's own test uses its thresholds; the time below them is counted in TrackRest.
    body->setSleepingThresholds(std::max(sleepSpeed, 0.0f), std::max(sleepAngularSpeed, 0.0f));
}

// Counts how long both speeds have stayed under their thresholds; one fast step starts the count
// again. The comparison is strict, so a threshold of 0 keeps the body awake for good.
void Rigidbody::TrackRest(double dt) {
    const float v = std::max(sleepSpeed, 0.0f), w = std::max(sleepAngularSpeed, 0.0f);
    const bool slow =
        body->getLinearVelocity().length2() < v * v && body->getAngularVelocity().length2() < w * w;
    restTime = slow ? restTime + dt : 0;
    // Bullet lets a body sleep once its own timer passes one global time; hold that timer below or
    // above it so that this body's sleepTime decides.
    body->setDeactivationTime(restTime >= double(sleepTime) ? gDeactivationTime + btScalar(1) : btScalar(0));
}

Vec3 Rigidbody::velocity() const {
    return body ? ToGlm(body->getLinearVelocity()) : pendingVelocity;
}

// Without a body the value waits for BuildBody; on a kinematic body it is dropped. ApplySettings
// runs first so that a body just switched to dynamic has left its kinematic state before it gets
// the velocity.
void Rigidbody::SetVelocity(const Vec3& v) {
    if (!body) {
        pendingVelocity = v;
        return;
    }
    if (isKinematic) return;
    ApplySettings();
    body->setLinearVelocity(ToBt(v));
    body->activate(true);
    restTime = 0;
}

Vec3 Rigidbody::angularVelocity() const {
    return body ? ToGlm(body->getAngularVelocity()) : pendingAngular;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!body) {
        pendingAngular = w;
        return;
    }
    if (isKinematic) return;
    body->setAngularVelocity(ToBt(w));
    body->activate(true);
    restTime = 0;
}

// Inverse of the step in PhysicsWorld that derives the object's position from the body. At
// position (0, 5, 0), turned 90 degrees about z, a centre of mass at (1, 0, 0) lands on (0, 6, 0).
Vec3 Rigidbody::PoseOrigin() const {
    const Transform* t = transform();
    return t->position() + t->rotation() * centerOfMass;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return body ? ToGlm(body->getWorldTransform().getOrigin()) : PoseOrigin();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    const float m = std::max(mass, 1e-7f);
    if (!body) {
        // Disabled or inactive: keep instant changes so they apply once the body exists.
        if (mode == ForceMode::VelocityChange) pendingVelocity += force;
        if (mode == ForceMode::Impulse) pendingVelocity += force / m;
        // Force and Acceleration act over a step, so without a body they are lost.
        return;
    }
    ApplySettings();  // a body made dynamic this frame takes the push with its mass, not as kinematic
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            body->setLinearVelocity(body->getLinearVelocity() + ToBt(force / m));
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + ToBt(force));
            break;
    }
    body->activate(true);
    restTime = 0;
}

// Distance is taken from the real position, direction from a point lowered by upwardsModifier.
// Blast 100 at the origin, radius 4, modifier 4, body at (3, 0, 0): falloff 0.25, direction (0.6,
// 0.8, 0), push (15, 20, 0). A radius of 0 or less means no limit and no falloff.
void Rigidbody::AddExplosionForce(float explosionForce, const Vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    const Vec3 centre = worldCenterOfMass();
    const Vec3 from = position - Vec3(0, upwardsModifier, 0);
    const float distance = glm::length(centre - position);
    if (radius > 0 && distance > radius) return;
    Vec3 dir = centre - from;
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
    if (body && !isKinematic) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (!body) return;
    body->activate(true);
    restTime = 0;
}

bool Rigidbody::IsSleeping() const {
    return body && !body->isActive();
}

}  // namespace eng
