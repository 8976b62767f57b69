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
    /// The main camera's transform of the billboard's world; looked up again when it is gone. Each
    /// billboard keeps its own, so that billboards of two live worlds face their own cameras.
    eng::Ref<eng::Transform> mainCamera;

    void Awake() override;
    void LateUpdate() override;

  private:
    /// Takes the main camera's transform if the kept one is empty or no longer a camera.
    void FindCamera();

    eng::Transform* trans = nullptr;
};

}  // namespace fw
