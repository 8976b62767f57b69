/*
 * Each frame Update sends the pointer either to Held, which turns its offset from touchCenter into
 * a direction and a force, or to Released, which zeroes both. Either path goes through Report, so
 * listeners also hear the zeros while nothing is held. The centre is set on the press frame and
 * can be moved by ResetTouchCenter.
 */
#include "framework/services/JoystickInputManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "framework/ui/CommonUI.h"

namespace fw {
namespace {

// Offsets shorter than this have no direction (the engine's normalisation gives zero below it).
constexpr float minimumOffset = 1e-5f;

eng::Vec3 PointerPosition() {
    return eng::Vec3(eng::Input::mousePosition(), 0);
}

}  // namespace

DALGONA_DEFINE_COMPONENT(JoystickInputManager)

void JoystickInputManager::Awake() {
    // With radius 200 and a screen 1080 pixels wide, full force takes 200 * 1080 * 0.001 = 216
    // pixels of travel.
    fixedRadius = radius * float(eng::Screen::width()) * 0.001f;
}

void JoystickInputManager::ResetTouchCenter() {
    touchCenter = PointerPosition();
}

void JoystickInputManager::Update() {
    if (eng::Input::GetMouseButton(0))
        Held();
    else
        Released();
}

void JoystickInputManager::Held() {
    if (eng::Input::GetMouseButtonDown(0)) {
        touchCenter = PointerPosition();
        if (showUI && baseUI) baseUI->gameObject()->SetActive(true);
    }
    toVector = PointerPosition() - touchCenter;
    const float length = glm::length(toVector);
    direction = length > minimumOffset ? toVector / length : eng::Vec3(0);
    // With fixedRadius 216, an offset of 108 gives 0.5 and anything past 216 stays at 1.
    force = fixedRadius > 0 ? std::clamp(length / fixedRadius, 0.0f, 1.0f) : 0.0f;
    Report();
    if (!showUI) return;
    if (eng::RectTransform* base = baseUI.Get())
        base->anchoredPosition = CommonUI::GetCanvasPosByScreenPos(touchCenter);
    if (eng::RectTransform* knob = joystickUI.Get())
        knob->anchoredPosition = eng::Vec2(direction * force * radius);
}

void JoystickInputManager::Released() {
    direction = eng::Vec3(0);
    force = 0;
    Report();
    if (showUI && baseUI) baseUI->gameObject()->SetActive(false);
}

void JoystickInputManager::Report() const {
    ChangeDirectionAction.Invoke(direction);
    ChangeForceAction.Invoke(force);
    ChangeValueAction.Invoke(direction * force);
}

}  // namespace fw
