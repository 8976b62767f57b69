#pragma once
#include <memory>
#include <vector>

#include "engine/World.h"

class btDiscreteDynamicsWorld;

namespace eng {

class Collider;
class Rigidbody;

/// The simulation of one World: made and registered as a WorldSystem when the first physics component
/// is enabled there, removed again when the last one goes (so also when the World goes). Steps in
/// PreUpdate with the scaled frame time, in fixed sub-steps.
class PhysicsWorld final : public WorldSystem {
  public:
    static constexpr double fixedTimeStep = 1.0 / 60.0;
    static constexpr int maxSubSteps = 4;

    ~PhysicsWorld() override;

    /// The physics of a world, or null while nothing physical is enabled in it.
    static PhysicsWorld* Find(const World& world);
    /// The physics of the current world, or null.
    static PhysicsWorld* Current();

    /// Makes room in the lists of bodies and colliders for this many more, so that as many objects
    /// taking part at once (a burst of fragments) add nothing to them.
    void Reserve(std::size_t objects);
    /// Reads static and kinematic objects' poses into the simulation (done before every step).
    void SyncTransforms();
    void PreUpdate() override;

    /// Engine use: the underlying simulation (queries walk its objects).
    btDiscreteDynamicsWorld& Dynamics() { return *dynamics; }

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Parts;
    explicit PhysicsWorld(World& world);
    static PhysicsWorld& Acquire(World& world);
    void Release();
    /// Rebuilds the bodies of an object after one of its physics components came or went.
    void Refresh(GameObject* object);
    void RemoveStandalone(Collider* c);
    void AddStandalone(Collider* c);
    void RemoveBody(Rigidbody* rb);
    void BuildBody(Rigidbody* rb, const std::vector<Collider*>& colliders);
    void Step(double dt);

    World* world;
    int users = 0;
    double accumulator = 0;
    std::unique_ptr<Parts> parts;
    btDiscreteDynamicsWorld* dynamics = nullptr;
    // Registered components; each removes itself in OnDisable, which always precedes its destruction.
    std::vector<Collider*> standalones;
    std::vector<Rigidbody*> bodies;
    // Refresh's buffers: an object's colliders, and those that make its body.
    std::vector<Collider*> scratch, bodyParts;
};

}  // namespace eng
