/*
 * Each frame adds a ground-plane acceleration from the stick: screen y becomes world z, and force
 * 8 at half stick gives 4.
 */
#include "framework/services/JoystickPusher.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(JoystickPusher)

void JoystickPusher::Update() {
    const JoystickInputManager* stick = joystick.Get();
    eng::Rigidbody* rb = body.Get();
    if (!stick || !rb || stick->Force() <= 0) return;
    const eng::Vec3 value = stick->Direction() * stick->Force();
    rb->AddForce(eng::Vec3(value.x, 0, value.y) * force, eng::ForceMode::Acceleration);
}

}  // namespace fw
