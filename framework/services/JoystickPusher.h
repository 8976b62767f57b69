#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "framework/services/JoystickInputManager.h"

namespace fw {

/// Drives a rigid body over the ground with a joystick: every frame the stick's value (x right,
/// y up on the screen) pushes the body along world x and z, scaled by force. The smallest piece of
/// game code a joystick needs, for balls and vehicles seen from behind or above.
class JoystickPusher : public eng::Behaviour {
    DALGONA_COMPONENT(JoystickPusher, eng::Behaviour)
  public:
    eng::Ref<JoystickInputManager> joystick;
    eng::Ref<eng::Rigidbody> body;
    /// Acceleration at full stick, metres per second squared.
    float force = 8;

    static void Describe(eng::Fields<JoystickPusher>& f) {
        f.Field("joystick", &JoystickPusher::joystick)
            .Field("body", &JoystickPusher::body)
            .Field("force", &JoystickPusher::force);
    }

    void Update() override;
};

}  // namespace fw
