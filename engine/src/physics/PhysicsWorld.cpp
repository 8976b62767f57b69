#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BulletConvert.h"
#include "engine/FrameProfile.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMemory.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

struct PhysicsWorld::Parts {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
};

namespace {
std::vector<std::unique_ptr<PhysicsWorld>> instances;
std::vector<World*> instanceWorlds;

// Static shapes never pair with each other in the broadphase.
void FilterFor(bool moving, int& group, int& mask) {
    group = moving ? int(btBroadphaseProxy::DefaultFilter) : int(btBroadphaseProxy::StaticFilter);
    mask = moving ? int(btBroadphaseProxy::AllFilter)
                  : int(btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

btTransform ObjectPose(const Transform* t, const Vec3& offset) {
    const Quat r = t->rotation();
    return ToBt(t->position() + r * offset, r);
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& w)
    : world(&w), parts((PhysicsMemory::Install(), std::make_unique<Parts>())) {
    dynamics = &parts->dynamics;
    dynamics->setGravity(ToBt(Physics::gravity()));
    // Bullet refreshes the bounds of active objects only; SyncTransforms refreshes what game code or
    // a teleport moved, so bodies asleep on the table cost no bounds work a frame.
    dynamics->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find(const World& w) {
    for (size_t i = 0; i < instanceWorlds.size(); ++i)
        if (instanceWorlds[i] == &w) return instances[i].get();
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return World::HasCurrent() ? Find(World::Current()) : nullptr;
}

PhysicsWorld& PhysicsWorld::Acquire(World& w) {
    PhysicsWorld* p = Find(w);
    if (!p) {
        instances.push_back(std::unique_ptr<PhysicsWorld>(new PhysicsWorld(w)));
        instanceWorlds.push_back(&w);
        p = instances.back().get();
        w.AddSystem(p);
    }
    ++p->users;
    return *p;
}

void PhysicsWorld::Release() {
    if (--users > 0) return;
    // Nothing physical is left: drop the simulation so a later World at the same address starts clean.
    world->RemoveSystem(this);
    for (size_t i = 0; i < instances.size(); ++i)
        if (instances[i].get() == this) {
            instanceWorlds.erase(instanceWorlds.begin() + long(i));
            instances.erase(instances.begin() + long(i));  // deletes this
            return;
        }
}

void PhysicsWorld::Reserve(std::size_t objects) {
    // An object's collider stands alone for a moment while its components are enabled one by one.
    bodies.reserve(bodies.size() + objects);
    standalones.reserve(standalones.size() + objects);
    scratch.reserve(4);
    bodyParts.reserve(4);
}

void PhysicsWorld::RemoveStandalone(Collider* c) {
    if (!c->standalone) return;
    dynamics->removeCollisionObject(c->standalone.get());
    c->standalone.reset();
    std::erase(standalones, c);
}

void PhysicsWorld::AddStandalone(Collider* c) {
    if (!c->EnsureShape()) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c->shape.get());
    obj->setWorldTransform(ObjectPose(c->transform(), c->offset));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    c->ApplySurface(*obj);
    // As Bullet does for static rigid bodies: a static object counts as asleep, so a pair of it and a
    // sleeping body skips the narrow phase (fragments at rest on the table cost nothing a frame).
    obj->setActivationState(ISLAND_SLEEPING);
    obj->setUserPointer(c);
    int group, mask;
    FilterFor(false, group, mask);
    dynamics->addCollisionObject(obj.get(), group, mask);
    c->standalone = std::move(obj);
    c->attachedBody = nullptr;
    standalones.push_back(c);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (!rb->body) return;
    rb->pendingVelocity = ToGlm(rb->body->getLinearVelocity());
    rb->pendingAngular = ToGlm(rb->body->getAngularVelocity());
    dynamics->removeRigidBody(rb->body.get());
    rb->body.reset();
    rb->compound.reset();
    std::erase(bodies, rb);
}

void PhysicsWorld::BuildBody(Rigidbody* rb, const std::vector<Collider*>& colliders) {
    // Children are placed around the centre of mass so Bullet's body origin is that centre.
    Vec3 com(0);
    float total = 0;
    for (Collider* c : colliders) {
        com += c->centroid * c->volume;
        total += c->volume;
    }
    if (total > 0)
        com /= total;
    else if (!colliders.empty())
        com = colliders.front()->centroid;
    rb->centerOfMass = com;

    rb->compound = std::make_unique<btCompoundShape>(false, int(colliders.size()));
    for (Collider* c : colliders) {
        rb->compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->offset - com)),
                                    c->shape.get());
        c->attachedBody = rb;
    }
    rb->body = std::make_unique<btRigidBody>(0.0f, nullptr, rb->compound.get());
    rb->body->setUserPointer(rb);
    rb->body->setWorldTransform(ObjectPose(rb->transform(), com));
    rb->body->setInterpolationWorldTransform(rb->body->getWorldTransform());
    // A new body has Bullet's defaults: make ApplySettings set everything.
    rb->appliedKinematic = !rb->isKinematic;
    rb->appliedDrag = rb->appliedAngularDrag = std::numeric_limits<float>::quiet_NaN();
    rb->restTime = 0;
    rb->ApplySettings();
    int group, mask;
    FilterFor(true, group, mask);
    dynamics->addRigidBody(rb->body.get(), group, mask);
    rb->appliedGravity = !rb->useGravity;
    rb->ApplySettings();
    if (!rb->isKinematic) {
        rb->body->setLinearVelocity(ToBt(rb->pendingVelocity));
        rb->body->setAngularVelocity(ToBt(rb->pendingAngular));
    }
    rb->writtenPosition = rb->transform()->position();
    rb->writtenRotation = rb->transform()->rotation();
    bodies.push_back(rb);
}

void PhysicsWorld::Refresh(GameObject* object) {
    Rigidbody* rb = nullptr;
    scratch.clear();
    for (auto& comp : object->Components()) {
        if (!comp->IsAlive()) continue;
        if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->registered && !rb) rb = r;
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->registered) scratch.push_back(c);
    }
    for (Collider* c : scratch) {
        RemoveStandalone(c);
        c->attachedBody = nullptr;
    }
    if (rb) RemoveBody(rb);

    if (!rb) {
        for (Collider* c : scratch) AddStandalone(c);
        return;
    }
    // Convex solid colliders make the body; triggers and triangle meshes stay on their own and follow
    // the object, so a trigger never pushes and a concave mesh never has to move through Bullet.
    std::vector<Collider*>& parts = bodyParts;
    parts.clear();
    for (Collider* c : scratch) {
        if (!c->EnsureShape()) continue;
        if (!c->isTrigger && c->CanMove()) {
            parts.push_back(c);
        } else {
            if (!c->CanMove() && !rb->isKinematic)
                Log::Warning(
                    "MeshCollider: a non-convex mesh cannot move with a dynamic body; it stays static. (" +
                    object->Path() + ")");
            AddStandalone(c);
        }
    }
    BuildBody(rb, parts);
}

void PhysicsWorld::SyncTransforms() {
    for (Collider* c : standalones) {
        c->ApplySurface(*c->standalone);
        c->standalone->setWorldTransform(ObjectPose(c->transform(), c->offset));
        dynamics->updateSingleAabb(c->standalone.get());
    }
    for (Rigidbody* rb : bodies) {
        rb->ApplySettings();
        Transform* t = rb->transform();
        const Vec3 p = t->position();
        const Quat q = t->rotation();
        if (rb->isKinematic) {
            rb->body->setWorldTransform(ToBt(p + q * rb->centerOfMass, q));
        } else if (glm::length(p - rb->writtenPosition) > 1e-5f ||
                   std::abs(glm::dot(q, rb->writtenRotation)) < 1.0f - 1e-6f) {
            // Game code moved a dynamic body's object: teleport the body there.
            rb->body->setWorldTransform(ToBt(p + q * rb->centerOfMass, q));
            rb->body->setInterpolationWorldTransform(rb->body->getWorldTransform());
            rb->body->activate(true);
            rb->writtenPosition = p;
            rb->writtenRotation = q;
        } else if (!rb->body->isActive()) {
            continue;  // asleep where the simulation left it: its bounds stand
        }
        dynamics->updateSingleAabb(rb->body.get());
    }
}

void PhysicsWorld::PreUpdate() {
    const FrameProfile::Scope phase(FramePhase::Physics);
    SyncTransforms();
    const double dt = Time::deltaTime();
    if (dt <= 0) return;
    accumulator += dt;
    int steps = int(std::floor(accumulator / fixedTimeStep + 1e-6));
    accumulator -= steps * fixedTimeStep;
    if (accumulator < 0) accumulator = 0;
    if (steps > maxSubSteps) {
        steps = maxSubSteps;  // a long frame loses time rather than spiralling
        accumulator = 0;
    }
    for (int i = 0; i < steps; ++i) Step(fixedTimeStep);
}

void PhysicsWorld::Step(double dt) {
    // maxSubSteps 0: Bullet takes exactly this step, no interpolation of its own.
    dynamics->stepSimulation(btScalar(dt), 0, btScalar(dt));
    for (Rigidbody* rb : bodies) {
        if (rb->isKinematic || !rb->body->isActive()) continue;
        rb->TrackRest(dt);
        const btTransform& w = rb->body->getWorldTransform();
        const Quat q = ToGlm(w.getRotation());
        const Vec3 p = ToGlm(w.getOrigin()) - q * rb->centerOfMass;
        Transform* t = rb->transform();
        t->SetPosition(p);
        t->SetRotation(q);
        rb->writtenPosition = t->position();
        rb->writtenRotation = t->rotation();
    }
}

}  // namespace eng
