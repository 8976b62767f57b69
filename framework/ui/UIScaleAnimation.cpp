/*
 * Animates an element's local scale by deltaScale around the scale noted in Awake. AnimateRoutine
 * works out the two end scales, waits out the delay, and steps between them once a frame,
 * following the curve or a straight line if it has no keys. It then writes the exact end scale and
 * calls endAction. GetInfo and SetInfo carry the settings between animations without starting a
 * run.
 */
#include "framework/ui/UIScaleAnimation.h"

#include <glm/geometric.hpp>
#include <utility>

#include "engine/GameObject.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UIScaleAnimation)

void UIScaleAnimationInfo::Describe(eng::Fields<UIScaleAnimationInfo>& f) {
    f.Field("useRealTime", &UIScaleAnimationInfo::useRealTime)
        .Field("delayTime", &UIScaleAnimationInfo::delayTime)
        .Field("animTime", &UIScaleAnimationInfo::animTime)
        .Field("scaleToInitScale", &UIScaleAnimationInfo::scaleToInitScale)
        .Field("deltaScale", &UIScaleAnimationInfo::deltaScale)
        .Field("animCurve", &UIScaleAnimationInfo::animCurve);
}

void UIScaleAnimation::Describe(eng::Fields<UIScaleAnimation>& f) {
    f.Field("scaleToInitScale", &UIScaleAnimation::scaleToInitScale)
        .Field("deltaScale", &UIScaleAnimation::deltaScale)
        .Field("animCurve", &UIScaleAnimation::animCurve);
}

void UIScaleAnimation::Awake() {
    initScale = transform()->localScale();
}

bool UIScaleAnimation::CheckInitState() const {
    return glm::length(transform()->localScale() - initScale) < 1e-5f;
}

UIScaleAnimationInfo UIScaleAnimation::GetInfo() const {
    // The values fill the struct by position, so they must follow its declaration order. Swapping
    // delayTime and animTime, both floats, would still compile.
    return {useRealTime, delayTime, animTime, scaleToInitScale, deltaScale, animCurve};
}

void UIScaleAnimation::SetInfo(const UIScaleAnimationInfo& info) {
    useRealTime = info.useRealTime;
    delayTime = info.delayTime;
    animTime = info.animTime;
    scaleToInitScale = info.scaleToInitScale;
    deltaScale = info.deltaScale;
    animCurve = info.animCurve;
}

eng::Routine UIScaleAnimation::AnimateRoutine(bool reverse, bool fromCurState, eng::Action<> endAction) {
    eng::Transform* t = transform();
    if (delayTime != 0) {
        if (!reverse && hideUntilDelay) t->SetLocalScale(eng::Vec3(0.0f));
        co_await DelayRoutine();
        // Also undoes the zero scale a move with hideUntilDelay left on the same element.
        t->SetLocalScale(initScale);
    }
    // With an initScale of 1 and a deltaScale of 0.2, the run goes from 0.8 to 1 when
    // scaleToInitScale is set, and from 1 to 1.2 otherwise.
    const eng::Vec3 base = scaleToInitScale ? initScale - deltaScale : initScale;
    eng::Vec3 from = base, to = base + deltaScale, step = deltaScale;
    if (reverse) {
        std::swap(from, to);
        step = -deltaScale;
    }
    if (fromCurState) from = t->localScale();
    const bool keyed = animCurve.length() > 0;
    float curTime = 0;
    while (curTime < animTime) {
        float factor = curTime / animTime;
        // Sampling the curve from its far end makes a reverse run retrace the forward one in time.
        if (keyed)
            factor = reverse ? 1.0f - animCurve.Evaluate((animTime - curTime) / animTime)
                             : animCurve.Evaluate(factor);
        t->SetLocalScale(from + step * factor);
        co_await eng::NextFrame{};
        curTime += TimeStep();
    }
    // Also the whole effect when animTime is 0: the loop, and with it the division, is skipped.
    t->SetLocalScale(to);
    endAction.Invoke();
}

}  // namespace fw
