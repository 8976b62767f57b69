#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"
#include "engine/physics/RaycastHit.h"

namespace fw {

/// Casts one ray every frame from its object along a direction in the object's own space and keeps
/// the hits, in the order the physics reports them, in an array made once in Awake.
class Raycaster : public eng::Behaviour {
    DALGONA_COMPONENT(Raycaster, eng::Behaviour)
  public:
    /// Ray direction in the object's local space (rotated and scaled with it).
    eng::Vec3 direction{0, -1, 0};
    /// Longest distance the ray reaches.
    float length = 0.5f;
    /// Capacity of the hit array, read once in Awake.
    int resultSize = 5;
    /// Layer bits the ray hits (0: none).
    int mask = 0;

    static void Describe(eng::Fields<Raycaster>& f) {
        f.Field("direction", &Raycaster::direction)
            .Field("length", &Raycaster::length)
            .Field("resultSize", &Raycaster::resultSize)
            .Field("mask", &Raycaster::mask);
    }

    /// The last cast's hits; an entry whose point is (0, 0, 0) is empty.
    const std::vector<eng::RaycastHit>& Results() const { return results; }
    eng::Vec3 Direction() const { return direction; }
    void SetDirection(const eng::Vec3& value) { direction = value; }
    float Length() const { return length; }
    void SetLength(float value) { length = value; }

    /// Casts now; true when the ray hit anything.
    bool Cast();
    /// Normal of the first non-empty hit, or up when there is none. A hit exactly at the world
    /// origin reads as empty, as the array marks empty entries by that point.
    eng::Vec3 GetNormal() const;

    void Awake() override;
    void Update() override;

  private:
    eng::Transform* trans = nullptr;
    std::vector<eng::RaycastHit> results;
};

}  // namespace fw
