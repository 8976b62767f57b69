#pragma once
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"

class btCollisionShape;
class btCollisionObject;

namespace eng {

class PhysicsWorld;
class Rigidbody;

/// Base of the collision shapes. Without a Rigidbody on its object a collider is static (it still
/// follows its object when that moves); with one it becomes part of that body.
class Collider : public Behaviour {
    DALGONA_COMPONENT(Collider, Behaviour)
  public:
    ~Collider() override;
    Collider();  // out of line: the Bullet members are incomplete here

    /// Reported by queries but never pushes bodies.
    bool isTrigger = false;
    /// The surface: sliding friction, and how much of an impact's speed comes back (0: none, 1: all),
    /// each combined with the other side's by product. A body takes its first collider's.
    float friction = 0.5f;
    float bounciness = 0;
    /// Resistance to rolling and rocking, as a length (0: none). Bullet adds the products of each
    /// side's rolling friction with the other's friction, so it works from either side: a piece
    /// rocking on its rounded edge keeps rocking unless it or the ground has some.
    float rollingFriction = 0;

    /// The enabled Rigidbody this collider is part of, or null for a static collider.
    Rigidbody* attachedRigidbody() const { return attachedBody; }

    static void Describe(Fields<Collider>& f) {
        f.Field("isTrigger", &Collider::isTrigger)
            .Field("friction", &Collider::friction)
            .Field("bounciness", &Collider::bounciness)
            .Field("rollingFriction", &Collider::rollingFriction);
    }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    /// What a subclass builds for the object's world scale.
    struct ShapeBuild {
        std::unique_ptr<btCollisionShape> shape;
        Vec3 offset{0};    ///< shape origin in the object's scaled, unrotated frame
        Vec3 centroid{0};  ///< centre of mass in the same frame
        float volume = 0;
    };
    virtual ShapeBuild BuildShape(const Vec3& scale) = 0;
    /// Whether the shape may be part of a moving body (convex shapes only).
    virtual bool CanMove() const { return true; }
    /// Drops the built shape so the next refresh builds it again (after a size or mesh change).
    void Rebuild();

  private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class Physics;
    bool EnsureShape();
    /// Gives a simulation object this collider's surface.
    void ApplySurface(btCollisionObject& object) const;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> standalone;  // when not part of a body
    Vec3 builtScale{0};
    Vec3 offset{0}, centroid{0};
    float volume = 0;
    bool shapeDirty = true;
    bool registered = false;
    PhysicsWorld* physics = nullptr;
    Rigidbody* attachedBody = nullptr;
};

}  // namespace eng
