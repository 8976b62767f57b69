#pragma once
#include "engine/Transform.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;

/// Queries against the current world's colliders. Results go into caller-owned arrays; a layer mask
/// selects GameObject::layer bits. Triggers are reported like other colliders.
class Physics {
  public:
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = 1e30f;

    /// Colliders overlapping an oriented box; returns how many were written (at most capacity).
    static int OverlapBoxNonAlloc(const Vec3& center, const Vec3& halfExtents, Collider** results,
                                  int capacity, const Quat& orientation = Quat(1, 0, 0, 0),
                                  int layerMask = AllLayers);
    /// Colliders overlapping a sphere.
    static int OverlapSphereNonAlloc(const Vec3& center, float radius, Collider** results, int capacity,
                                     int layerMask = AllLayers);
    /// Every collider the ray meets within maxDistance, in no particular order, up to capacity.
    static int RaycastNonAlloc(const Vec3& origin, const Vec3& direction, RaycastHit* results, int capacity,
                               float maxDistance = Infinity, int layerMask = AllLayers);
    /// The nearest hit along the ray.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = AllLayers);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        int layerMask = AllLayers);
    /// World gravity of new and existing bodies.
    static Vec3 gravity() { return Vec3(0, -9.81f, 0); }
};

}  // namespace eng
