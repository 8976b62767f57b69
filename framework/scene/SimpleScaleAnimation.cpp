/*
 * A run derives its start and end scale from the current one, optionally waits, then adds a
 * growing share of the offset each frame and finishes on the exact end scale.
 */
#include "framework/scene/SimpleScaleAnimation.h"

#include <utility>

namespace fw {

DALGONA_DEFINE_COMPONENT(SimpleScaleAnimation)

void SimpleScaleAnimation::Describe(eng::Fields<SimpleScaleAnimation>& f) {
    f.Field("ScaleToInitScale", &SimpleScaleAnimation::ScaleToInitScale)
        .Field("DeltaScale", &SimpleScaleAnimation::DeltaScale)
        .Field("AnimCurve", &SimpleScaleAnimation::AnimCurve);
}

eng::Routine SimpleScaleAnimation::AnimateRoutine(bool reverse, eng::Action<> endAction) {
    float curTime = 0;
    eng::Vec3 curDeltaScale = DeltaScale;
    // Read before the delay may set the scale to zero, since both ends derive from it.
    eng::Vec3 fromScale = trans->localScale();
    if (ScaleToInitScale) fromScale -= DeltaScale;
    eng::Vec3 toScale = fromScale + DeltaScale;
    if (reverse) {
        std::swap(fromScale, toScale);
        curDeltaScale = -DeltaScale;
    }

    if (DelayTime != 0) {
        if (!reverse && HideUntilDelay) trans->SetLocalScale(eng::Vec3(0.0f));
        co_await DelayWait();
        // Ends the hiding and puts the object at the start scale before the first animated frame.
        trans->SetLocalScale(fromScale);
    }

    const bool curved = AnimCurve.length() > 0;
    while (curTime < AnimTime) {
        // For a reverse run of 2 s at 0.5 s, the curve is read at 0.75; a value of 0.9 there gives
        // factor 0.1, which is the scale the forward run has at 1.5 s.
        float factor;
        if (!curved)
            factor = curTime / AnimTime;
        else if (!reverse)
            factor = AnimCurve.Evaluate(curTime / AnimTime);
        else
            // Sampling the curve backwards in time makes a reverse run retrace the forward path.
            factor = 1 - AnimCurve.Evaluate((AnimTime - curTime) / AnimTime);
        trans->SetLocalScale(fromScale + curDeltaScale * factor);
        co_await eng::NextFrame{};
        curTime += TimeStep();
    }
    trans->SetLocalScale(toScale);
    endAction.Invoke();
    Animating = false;
}

}  // namespace fw
