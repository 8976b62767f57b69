/*
 * Each run works out its two end positions from where the object stands at the start, waits out
 * the delay at the first, then steps once per frame to the second.
 */
#include "framework/scene/SimpleMoveAnimation.h"

#include <utility>

namespace fw {

DALGONA_DEFINE_COMPONENT(SimpleMoveAnimation)

void SimpleMoveAnimation::Describe(eng::Fields<SimpleMoveAnimation>& f) {
    f.Field("MoveToInitPos", &SimpleMoveAnimation::MoveToInitPos)
        .Field("DeltaPos", &SimpleMoveAnimation::DeltaPos)
        .Field("AnimCurve", &SimpleMoveAnimation::AnimCurve);
}

eng::Routine SimpleMoveAnimation::AnimateRoutine(bool reverse, eng::Action<> endAction) {
    eng::Vec3 base = trans->localPosition();
    // With local x 5 and DeltaPos 2, a forward run goes from 3 to 5 and a reverse one from 5 to 3.
    if (MoveToInitPos) base -= DeltaPos;
    fromPos = base;
    toPos = base + DeltaPos;
    curDeltaPos = DeltaPos;
    if (reverse) {
        std::swap(fromPos, toPos);
        curDeltaPos = -DeltaPos;
    }
    trans->SetLocalPosition(fromPos);

    if (DelayTime != 0) {
        if (!reverse && HideUntilDelay) trans->SetLocalScale(eng::Vec3(0.0f));
        co_await DelayWait();
    }

    float curTime = 0;
    while (curTime < AnimTime) {
        const float t = curTime / AnimTime;
        const float factor = AnimCurve.length() > 0 ? AnimCurve.Evaluate(t) : t;
        trans->SetLocalPosition(fromPos + curDeltaPos * factor);
        co_await eng::NextFrame{};
        curTime += TimeStep();
    }
    // The loop stops before t reaches 1, so the exact end is set here; AnimTime 0 skips the loop
    // and its division and jumps straight here.
    trans->SetLocalPosition(toPos);
    endAction.Invoke();
    Animating = false;
}

}  // namespace fw
