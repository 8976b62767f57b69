#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/SceneEvent.h"
#include "engine/Transform.h"

namespace eng {
class BoxCollider;
class Collider;
class GameObject;
}  // namespace eng

namespace fw {

/// The volume a CollisionDetector tests.
enum class CollisionDetectorShape { Box = 0, Sphere = 1 };

/// An event whose listeners receive one overlapping scene object.
using DetectEvent = eng::SceneEvent<eng::GameObject*>;

/// Asks the physics every frame which colliders on its layers overlap a box or sphere attached to its
/// object, and raises OnDetectCollision once per collider found (array order), or OnDetectNothing.
/// Trigger colliders count like any other collider. At most resultLength colliders are reported per
/// frame; the result array is made once, in Awake, and filled in place.
class CollisionDetector : public eng::Behaviour {
    DALGONA_COMPONENT(CollisionDetector, eng::Behaviour)
  public:
    /// Raised once per overlapping collider, with that collider's object.
    DetectEvent OnDetectCollision;
    /// Raised in a frame in which nothing overlaps.
    eng::SceneEvent<> OnDetectNothing;
    CollisionDetectorShape shape = CollisionDetectorShape::Box;
    /// Centre of the volume in the object's local space.
    eng::Vec3 centerOffset{0};
    /// Box edge lengths in local units (scaled by the object's world scale).
    eng::Vec3 size{0};
    /// Layer bits that count (0: none).
    int layerMask = 0;
    /// Sphere radius in local units (scaled by the object's world x scale).
    float radius = 0;
    /// Capacity of the result array, read once in Awake.
    int resultLength = 5;

    static void Describe(eng::Fields<CollisionDetector>& f) {
        f.Field("OnDetectCollision", &CollisionDetector::OnDetectCollision)
            .Field("OnDetectNothing", &CollisionDetector::OnDetectNothing)
            .Field("shape", &CollisionDetector::shape)
            .Field("centerOffset", &CollisionDetector::centerOffset)
            .Field("size", &CollisionDetector::size)
            .Field("layerMask", &CollisionDetector::layerMask)
            .Field("radius", &CollisionDetector::radius)
            .Field("resultLength", &CollisionDetector::resultLength)
            .Method("Clear", &CollisionDetector::Clear);
    }

    /// Whether the last query found an overlap.
    bool DetectedCollision() const { return detectedCollision; }
    /// The last frame's overlaps in query order; entries past the found ones are empty.
    const std::vector<eng::Ref<eng::Collider>>& CollisionResults() const { return collisionResults; }
    eng::Vec3 Size() const { return size; }
    void SetSize(const eng::Vec3& value) { size = value; }
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }

    /// Forgets the last frame's overlaps until the next frame's query.
    void Clear();
    /// Listeners registered on an event: authored calls and subscribers added in code.
    template <class... Args>
    int GetListenerNumber(const eng::SceneEvent<Args...>& targetEvent) const {
        return int(targetEvent.Count());
    }

    /// Inside a world-axis box around the object's position + centerOffset with edges world scale
    /// × size, on the flagged axes only, bounds included.
    bool CheckInsideDetector(const eng::Vec3& pos, bool checkX, bool checkY, bool checkZ) const;
    /// Strictly inside the box collider, in its own (rotated, scaled) frame.
    static bool PointInOABB(const eng::Vec3& point, const eng::BoxCollider& box);
    /// Inside this detector's box in the object's own frame, on the flagged axes, bounds included.
    bool PointInOABB(const eng::Vec3& point, bool checkX, bool checkY, bool checkZ) const;

    void Awake() override;
    void Update() override;

  private:
    /// Fills found with this frame's overlaps; returns how many.
    int Query();

    eng::Transform* trans = nullptr;
    std::vector<eng::Ref<eng::Collider>> collisionResults;
    std::vector<eng::Collider*> found;  // the query's own output, as long as collisionResults
    bool detectedCollision = false;
};

}  // namespace fw
