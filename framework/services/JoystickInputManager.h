#pragma once
#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/RectTransform.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"

namespace fw {

/// A floating virtual joystick: where the primary pointer goes down becomes the stick's centre, and
/// the finger's offset from it gives a direction and a strength from 0 to 1, reported every frame
/// (zero and 0 while nothing is held). Can draw a base under the centre and a knob toward the finger.
class JoystickInputManager : public eng::Behaviour {
    DALGONA_COMPONENT(JoystickInputManager, eng::Behaviour)
  public:
    /// Receives the direction every frame.
    eng::Action<eng::Vec3> ChangeDirectionAction;
    /// Receives the force every frame.
    eng::Action<float> ChangeForceAction;
    /// Receives direction × force every frame.
    eng::Action<eng::Vec3> ChangeValueAction;

    /// Stick size: the knob's travel in canvas units, and in thousandths of the screen width the
    /// finger's travel to full force.
    float radius = 200;
    /// Draw the base and knob.
    bool showUI = false;
    /// The base, placed under the touch centre; shown while the pointer is held.
    eng::Ref<eng::RectTransform> baseUI;
    /// The knob, laid out relative to the base and moved by its anchored position.
    eng::Ref<eng::RectTransform> joystickUI;

    static void Describe(eng::Fields<JoystickInputManager>& f) {
        f.Field("radius", &JoystickInputManager::radius)
            .Field("showUI", &JoystickInputManager::showUI)
            .Field("baseUI", &JoystickInputManager::baseUI)
            .Field("joystickUI", &JoystickInputManager::joystickUI)
            .Method("ResetTouchCenter", &JoystickInputManager::ResetTouchCenter);
    }

    float Force() const { return force; }
    eng::Vec3 Direction() const { return direction; }
    /// Finger travel to full force, in screen pixels (set at creation from radius and screen width).
    float FixedRadius() const { return fixedRadius; }
    /// Re-centres the stick under the pointer's current position.
    void ResetTouchCenter();

    void Awake() override;
    void Update() override;

  private:
    void Held();
    void Released();
    void Report() const;

    eng::Vec3 touchCenter{0};
    eng::Vec3 direction{0};
    float force = 0;
    float fixedRadius = 0;
    eng::Vec3 toVector{0};
};

}  // namespace fw
