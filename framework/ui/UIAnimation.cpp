/*
 * Supplies the start, delay and clock logic shared by the UI animations, while derived classes
 * supply the motion through AnimateRoutine. Every start, whether from code, Play or OnEnable, goes
 * through StartAnimation and then StartRun.
 */
#include "framework/ui/UIAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/scene/BehaviourExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UIAnimation)

void UIAnimation::Describe(eng::Fields<UIAnimation>& f) {
    f.Field("animateOnEnable", &UIAnimation::animateOnEnable)
        .Field("useRealTime", &UIAnimation::useRealTime)
        .Field("delayTime", &UIAnimation::delayTime)
        .Field("animTime", &UIAnimation::animTime)
        .Field("hideUntilDelay", &UIAnimation::hideUntilDelay)
        .Method("Play", &UIAnimation::Play);
}

void UIAnimation::StartAnimation(bool reverse, bool fromCurState, eng::Action<> endAction) {
    // On an inactive element the request is dropped: no run is built and endAction is not called.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    StartRun(AnimateRoutine(reverse, fromCurState, std::move(endAction)));
}

void UIAnimation::StartRun(eng::Routine run) {
    // All runs share the one animateRoutine handle, so a new run replaces the old one and two
    // never drive the element together.
    BehaviourExtensions::SafeStartRoutine(this, animateRoutine, std::move(run));
}

void UIAnimation::OnEnable() {
    if (animateOnEnable) StartAnimation(false, false);
}

float UIAnimation::TimeStep() const {
    return useRealTime ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
}

eng::Routine UIAnimation::DelayRoutine() const {
    if (delayTime == 0) co_return;
    // A fresh wait object per delay, as these animations have always done.
    if (useRealTime) {
        // The wait is a local of the coroutine, so it stays alive while the routine is suspended
        // on it.
        const eng::WaitForSecondsRealtime wait(delayTime);
        co_await wait;
    } else {
        const eng::WaitForSeconds wait(delayTime);
        co_await wait;
    }
}

}  // namespace fw
