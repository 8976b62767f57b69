/*
 * Drives a canvas group's alpha back and forth between two values. Awake finds the group and sets
 * it to alpha 1; AnimateRoutine then picks the two alphas, prepares the look for the delay and
 * runs timed legs between them, swapping the ends after each leg. It finishes after repeatNum
 * arrivals at the end alpha, or keeps pulsing when repeatNum is 0.
 */
#include "framework/ui/UIFadeAnimation.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UIFadeAnimation)

void UIFadeAnimation::Describe(eng::Fields<UIFadeAnimation>& f) {
    f.Field("fadeOutValue", &UIFadeAnimation::fadeOutValue)
        .Field("startFromTransparent", &UIFadeAnimation::startFromTransparent)
        .Field("repeatNum", &UIFadeAnimation::repeatNum);
}

void UIFadeAnimation::Awake() {
    group = GetComponent<eng::CanvasGroup>();
    if (eng::CanvasGroup* g = group.Get())
        g->alpha = 1;
    else
        eng::Log::Warning("UIFadeAnimation: needs a CanvasGroup on its object. (" + gameObject()->Path() +
                          ")");
}

eng::CanvasGroup* UIFadeAnimation::canvasGroup() const {
    return group.Get();
}

eng::Routine UIFadeAnimation::AnimateRoutine(bool reverse, bool fromCurState, eng::Action<> endAction) {
    if (!group) co_return;
    float startAlpha = startFromTransparent ? 0.0f : fadeOutValue;
    float endAlpha = startFromTransparent ? fadeOutValue : 0.0f;
    if (reverse) std::swap(startAlpha, endAlpha);
    group->alpha = fromCurState ? std::max(0.0f, group->alpha) : startAlpha;
    co_await DelayRoutine();

    float legFrom = startAlpha, legTo = endAlpha;
    bool towardsEnd = true;
    float curTime = 0;
    int repeatCount = 0;
    for (;;) {
        // Looked up again after every wait, because the group can be destroyed while the routine
        // is suspended. The run then stops without calling endAction.
        eng::CanvasGroup* g = group.Get();
        if (!g) co_return;
        const float t = animTime > 0 ? std::clamp(curTime / animTime, 0.0f, 1.0f) : 1.0f;
        g->alpha = legFrom + (legTo - legFrom) * t;
        if (curTime > animTime) {
            // Only legs that arrive at the end alpha count, so repeatNum = 2 plays three legs: to
            // the end, back, and to the end again.
            if (repeatNum != 0 && towardsEnd && ++repeatCount >= repeatNum) {
                endAction.Invoke();
                co_return;
            }
            // Carries the overshoot into the next leg: with animTime 1, a time of 1.05 starts it
            // at 0.05, so long pulses don't drift.
            curTime -= animTime;
            std::swap(legFrom, legTo);
            towardsEnd = !towardsEnd;
        }
        co_await eng::NextFrame{};
        curTime += TimeStep();
    }
}

}  // namespace fw
