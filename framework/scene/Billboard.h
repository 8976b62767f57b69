#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace fw {

/// Keeps its object turned the way the main camera looks, so flat art in the 3D scene faces the
/// viewer. Acts after every frame's updates, when the camera has moved.
class Billboard : public eng::Behaviour {
    DALGONA_COMPONENT(Billboard, eng::Behaviour)
  public:
    /// The main camera's transform, shared by every billboard; looked up again when it is gone.
    static eng::Ref<eng::Transform> mainCamera;

    void Awake() override;
    void LateUpdate() override;

  private:
    /// Takes the main camera's transform if the shared one is empty or no longer a camera.
    static void FindCamera();

    eng::Transform* trans = nullptr;
};

}  // namespace fw
