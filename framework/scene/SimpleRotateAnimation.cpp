/*
 * Two kinds of run share the base's single routine: an open or timed spin that adds up speeds, and
 * a turn that interpolates to given angles. Both begin at initAngles, whatever rotation the object
 * has by then, and both put back the scale they found once a delay is over.
 */
#include "framework/scene/SimpleRotateAnimation.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SimpleRotateAnimation)

void SimpleRotateAnimation::Describe(eng::Fields<SimpleRotateAnimation>& f) {
    f.Field("RotateSpeeds", &SimpleRotateAnimation::RotateSpeeds);
}

void SimpleRotateAnimation::Awake() {
    // The base caches trans, which the next line reads.
    SimpleAnimation::Awake();
    initAngles = trans->localEulerAngles();
}

void SimpleRotateAnimation::Init(const eng::Vec3& angles, const eng::Vec3& rotateSpeeds) {
    // A running spin or turn has already copied its start angles, so new ones count from the next
    // run, while a spin reads RotateSpeeds every frame and follows a change at once.
    initAngles = angles;
    RotateSpeeds = rotateSpeeds;
}

void SimpleRotateAnimation::StartAnimation(const eng::Vec3& endAngles, eng::Action<> endAction) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    if (!trans) trans = transform();
    Animating = true;
    StartRun(AnimateRoutine(endAngles, std::move(endAction)));
}

eng::Routine SimpleRotateAnimation::AnimateRoutine(bool, eng::Action<> endAction) {
    if (DelayTime != 0) {
        const eng::Vec3 scale = trans->localScale();
        if (HideUntilDelay) trans->SetLocalScale(eng::Vec3(0.0f));
        co_await DelayWait();
        trans->SetLocalScale(scale);
    }
    float curTime = 0;
    eng::Vec3 angles = initAngles;
    while (AnimTime == 0 || curTime < AnimTime) {
        // At 90 degrees per second, a 0.02 s frame adds 1.8 degrees.
        angles += RotateSpeeds * TimeStep();
        trans->SetLocalEulerAngles(angles);
        co_await eng::NextFrame{};
        curTime += TimeStep();
    }
    endAction.Invoke();
    Animating = false;
}

eng::Routine SimpleRotateAnimation::AnimateRoutine(eng::Vec3 endAngles, eng::Action<> endAction) {
    if (DelayTime != 0) {
        const eng::Vec3 scale = trans->localScale();
        if (HideUntilDelay) trans->SetLocalScale(eng::Vec3(0.0f));
        co_await DelayWait();
        trans->SetLocalScale(scale);
    }
    float curTime = 0;
    const eng::Vec3 startAngles = initAngles;
    while (curTime < AnimTime) {
        const float t = std::clamp(curTime / AnimTime, 0.0f, 1.0f);
        // Going from 350 to 10 passes 180 at t = 0.5, the long way round.
        trans->SetLocalEulerAngles(startAngles + (endAngles - startAngles) * t);
        co_await eng::NextFrame{};
        curTime += TimeStep();
    }
    trans->SetLocalEulerAngles(endAngles);
    endAction.Invoke();
    Animating = false;
}

}  // namespace fw
