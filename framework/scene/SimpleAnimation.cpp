#include "framework/scene/SimpleAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/TimeExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SimpleAnimation)

void SimpleAnimation::Describe(eng::Fields<SimpleAnimation>& f) {
    f.Field("AnimateOnEnable", &SimpleAnimation::AnimateOnEnable)
        .Field("AnimTime", &SimpleAnimation::AnimTime)
        .Field("DelayTime", &SimpleAnimation::DelayTime)
        .Field("UseRealTime", &SimpleAnimation::UseRealTime)
        .Field("HideUntilDelay", &SimpleAnimation::HideUntilDelay);
}

void SimpleAnimation::Awake() {
    trans = transform();
}

void SimpleAnimation::OnEnable() {
    if (AnimateOnEnable) StartAnimation(false);
}

void SimpleAnimation::StartAnimation(bool reverse, eng::Action<> endAction) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    // Another component's Awake may start us before our own Awake has cached the transform.
    if (!trans) trans = transform();
    Animating = true;
    StartRun(AnimateRoutine(reverse, std::move(endAction)));
}

void SimpleAnimation::StartRun(eng::Routine run) {
    BehaviourExtensions::SafeStartRoutine(this, animateRoutine, std::move(run));
}

float SimpleAnimation::TimeStep() const {
    return UseRealTime ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
}

eng::WaitForSeconds::Awaiter SimpleAnimation::DelayWait() const {
    // Awaited in the run's own frame rather than as a child routine, so that stopping the run stops
    // its delay too and the first animated frame follows in the frame the wait ends.
    return UseRealTime ? TimeExtensions::WaitForSecondsRealtime(DelayTime).operator co_await()
                       : TimeExtensions::WaitForSeconds(DelayTime).operator co_await();
}

}  // namespace fw
