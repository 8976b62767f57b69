#pragma once
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"
#include "engine/physics/ForceMode.h"

class btRigidBody;
class btCompoundShape;

namespace eng {

class PhysicsWorld;
class Collider;

/// Makes its object a simulated body built from the object's convex colliders. Dynamic bodies drive
/// their object's world pose; kinematic ones follow it.
class Rigidbody : public Behaviour {
    DALGONA_COMPONENT(Rigidbody, Behaviour)
  public:
    Rigidbody();  // out of line: the Bullet members are incomplete here
    ~Rigidbody() override;

    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    /// Linear and angular damping per second (0: none).
    float drag = 0;
    float angularDrag = 0.05f;
    /// A body slower than both speeds (m/s, rad/s) for sleepTime seconds may sleep; it does once
    /// everything it touches may too. The defaults suit bodies about a metre across.
    float sleepSpeed = 0.8f;
    float sleepAngularSpeed = 1.0f;
    float sleepTime = 2.0f;

    static void Describe(Fields<Rigidbody>& f) {
        f.Field("mass", &Rigidbody::mass)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("sleepSpeed", &Rigidbody::sleepSpeed)
            .Field("sleepAngularSpeed", &Rigidbody::sleepAngularSpeed)
            .Field("sleepTime", &Rigidbody::sleepTime);
    }

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Radians per second about world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// Centre of mass in world space.
    Vec3 worldCenterOfMass() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// A push away from `position` fading linearly to nothing at `radius` (0: no fading); the push
    /// acts as if from `upwardsModifier` below the explosion, which lifts bodies.
    void AddExplosionForce(float explosionForce, const Vec3& position, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void ApplySettings();
    /// After a step: counts the time spent below the sleep speeds and tells the simulation whether
    /// the body would sleep.
    void TrackRest(double dt);
    Vec3 PoseOrigin() const;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    Vec3 centerOfMass{0};                        // in the object's scaled, unrotated frame
    Vec3 pendingVelocity{0}, pendingAngular{0};  // kept while there is no body
    // What was last applied or written, to notice changes made by game code.
    Vec3 writtenPosition{0};
    Quat writtenRotation{1, 0, 0, 0};
    bool appliedKinematic = false, appliedGravity = true;
    float appliedMass = 1, appliedDrag = 0, appliedAngularDrag = 0.05f;
    double restTime = 0;  // seconds below the sleep speeds, up to now
    bool registered = false;
    PhysicsWorld* physics = nullptr;
};

}  // namespace eng
