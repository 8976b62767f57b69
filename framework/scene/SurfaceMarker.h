#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"
#include "framework/scene/Raycaster.h"

namespace fw {

/// Shows the ground under a moving object: keeps its own object (which carries the Raycaster) at the
/// followed object's position, unturned, and lays the marker on the first hit, its up axis along
/// the surface normal. Put it before the Raycaster on the object, so the ray starts from this frame's
/// place.
class SurfaceMarker : public eng::Behaviour {
    DALGONA_COMPONENT(SurfaceMarker, eng::Behaviour)
  public:
    /// What the ray follows (a rolling ball: its turning does not turn the ray).
    eng::Ref<eng::Transform> follow;
    eng::Ref<Raycaster> raycaster;
    /// Laid on the surface; hidden while the ray finds nothing.
    eng::Ref<eng::Transform> marker;
    /// Lift above the surface, so the marker does not sink into it.
    float lift = 0.01f;

    static void Describe(eng::Fields<SurfaceMarker>& f) {
        f.Field("follow", &SurfaceMarker::follow)
            .Field("raycaster", &SurfaceMarker::raycaster)
            .Field("marker", &SurfaceMarker::marker)
            .Field("lift", &SurfaceMarker::lift);
    }

    void Update() override;
    void LateUpdate() override;
};

}  // namespace fw
