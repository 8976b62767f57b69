#include "framework/scene/Billboard.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(Billboard)

void Billboard::FindCamera() {
    eng::Transform* cam = mainCamera.Get();
    if (cam && cam->GetComponent<eng::Camera>()) return;
    eng::Camera* main = eng::Camera::main();
    mainCamera = main ? main->transform() : nullptr;
}

void Billboard::Awake() {
    trans = transform();
    FindCamera();
}

void Billboard::LateUpdate() {
    if (!mainCamera) FindCamera();
    const eng::Transform* cam = mainCamera.Get();
    if (!cam) return;
    // Looking at (own position + the camera's forward) with the camera's up gives exactly the camera's
    // rotation; taking it directly avoids the round trip through a look-at basis.
    trans->SetRotation(cam->rotation());
}

}  // namespace fw
