/*
 * Moves a UI rectangle along deltaPos, with the position and scale noted in Awake as the fixed
 * reference. AnimateRoutine eases both axes with one curve and can run in reverse; TwoCurveRoutine
 * gives each axis its own curve and runs forwards. Both wait out the delay, step once a frame,
 * land exactly on the target and then call endAction. Without a rectangle they end at once and
 * endAction is not called.
 */
#include "framework/ui/UIMoveAnimation.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UIMoveAnimation)

void UIMoveAnimation::Describe(eng::Fields<UIMoveAnimation>& f) {
    f.Field("moveToInitPos", &UIMoveAnimation::moveToInitPos)
        .Field("deltaPos", &UIMoveAnimation::deltaPos)
        .Field("animCurve", &UIMoveAnimation::animCurve);
}

void UIMoveAnimation::Awake() {
    rect = gameObject()->rectTransform();
    if (!rect) {
        eng::Log::Warning("UIMoveAnimation: needs a UI rectangle. (" + name() + ")");
        return;
    }
    initPos = rect->anchoredPosition;
    initScale = rect->localScale();
}

bool UIMoveAnimation::CheckInitState() const {
    // The small tolerance absorbs float rounding, so a rectangle that has been moved back still
    // counts as being at its start.
    return rect && glm::length(rect->anchoredPosition - initPos) < 1e-5f;
}

void UIMoveAnimation::Init() {
    if (!rect) return;
    rect->anchoredPosition = initPos;
    rect->SetLocalScale(initScale);
}

void UIMoveAnimation::SetMoveDirection(bool moveToRight) {
    // Taking the absolute value first makes repeated calls harmless: with x = -30, true gives 30
    // however often it is called, and false gives -30.
    deltaPos.x = std::abs(deltaPos.x) * (moveToRight ? 1.0f : -1.0f);
}

eng::Routine UIMoveAnimation::AnimateRoutine(bool reverse, bool fromCurState, eng::Action<> endAction) {
    if (!rect) co_return;
    // With initPos.x = 100 and deltaPos.x = 30, the move runs from 70 to 100 when moveToInitPos is
    // set, and from 100 to 130 otherwise.
    const eng::Vec2 base = moveToInitPos ? initPos - deltaPos : initPos;
    eng::Vec2 from = base, to = base + deltaPos, step = deltaPos;
    if (reverse) {
        std::swap(from, to);
        step = -deltaPos;
    }
    if (fromCurState) from = rect->anchoredPosition;
    rect->anchoredPosition = from;
    if (delayTime != 0) {
        // Zero scale hides the element without deactivating it, which keeps the object active
        // during the wait. Init and TwoCurveRoutine are the places here that write initScale back.
        if (!reverse && hideUntilDelay) rect->SetLocalScale(eng::Vec3(0));
        co_await DelayRoutine();
    }
    float curTime = 0;
    while (curTime < animTime) {
        rect->anchoredPosition = from + step * animCurve.Evaluate(curTime / animTime);
        co_await eng::NextFrame{};
        curTime += TimeStep();
    }
    // The loop ends before the curve is sampled at 1, so the exact target is written here. An
    // animTime of 0 skips the loop and lands here directly.
    rect->anchoredPosition = to;
    endAction.Invoke();
}

void UIMoveAnimation::StartAnimationWithAdditionalCurve(bool xAxis, const eng::AnimationCurve& axisCurve,
                                                        eng::Action<> endAction) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    StartRun(TwoCurveRoutine(xAxis, axisCurve, std::move(endAction)));
}

// The curve is taken by value so that the suspended routine owns its copy; a reference could
// outlive the caller's curve.
eng::Routine UIMoveAnimation::TwoCurveRoutine(bool xAxis, eng::AnimationCurve axisCurve,
                                              eng::Action<> endAction) {
    if (!rect) co_return;
    co_await DelayRoutine();
    rect->SetLocalScale(initScale);
    const eng::Vec2 from = moveToInitPos ? initPos - deltaPos : initPos;
    const eng::Vec2 to = from + deltaPos;
    float curTime = 0;
    while (curTime < animTime) {
        const float t = curTime / animTime;
        const float a = animCurve.Evaluate(t), b = axisCurve.Evaluate(t);
        rect->anchoredPosition = xAxis ? eng::Vec2(from.x + deltaPos.x * b, from.y + deltaPos.y * a)
                                       : eng::Vec2(from.x + deltaPos.x * a, from.y + deltaPos.y * b);
        co_await eng::NextFrame{};
        curTime += TimeStep();
    }
    rect->anchoredPosition = to;
    endAction.Invoke();
}

}  // namespace fw
