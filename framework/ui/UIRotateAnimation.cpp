/*
 * Spins an element about z, adding to the angle once a frame. Awake notes the starting angle,
 * which AnimateRoutine uses unless it is told to go on from the current one. A timed run finishes
 * by setting a final angle and calling endAction; an endless one gets to neither.
 */
#include "framework/ui/UIRotateAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UIRotateAnimation)

void UIRotateAnimation::Describe(eng::Fields<UIRotateAnimation>& f) {
    f.Field("rotateSpeed", &UIRotateAnimation::rotateSpeed);
}

void UIRotateAnimation::Awake() {
    initAngleZ = transform()->localEulerAngles().z;
}

bool UIRotateAnimation::CheckInitState() const {
    return transform()->localEulerAngles().z == initAngleZ;
}

eng::Routine UIRotateAnimation::AnimateRoutine(bool reverse, bool fromCurState, eng::Action<> endAction) {
    eng::Transform* t = transform();
    if (delayTime != 0) {
        // Read before hiding, so that the scale the element had, whatever it was, can be put back
        // after the delay.
        const eng::Vec3 scale = t->localScale();
        if (hideUntilDelay) t->SetLocalScale(eng::Vec3(0.0f));
        co_await DelayRoutine();
        t->SetLocalScale(scale);
    }
    float angle = fromCurState ? t->localEulerAngles().z : initAngleZ;
    float curTime = 0;
    while (animTime == 0 || curTime < animTime) {
        // The spin itself always runs on real time; only the run's length follows useRealTime.
        angle += rotateSpeed * eng::Time::unscaledDeltaTime();
        // Sets x and y to 0, so the element keeps no tilt about them. At 90 degrees per second, a
        // 0.02 second frame adds 1.8 degrees.
        t->SetLocalEulerAngles({0, 0, angle});
        co_await eng::NextFrame{};
        curTime += TimeStep();
    }
    t->SetLocalEulerAngles({0, 0, rotateSpeed * animTime});
    endAction.Invoke();
}

}  // namespace fw
