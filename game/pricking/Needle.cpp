#include "game/pricking/Needle.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/TimeExtensions.h"

namespace game {

DALGONA_DEFINE_COMPONENT(Needle)

using fw::BehaviourExtensions;

void Needle::Describe(eng::Fields<Needle>& f) {
    f.Field("strokeDelta", &Needle::strokeDelta);
}

void Needle::Awake() {
    CacheParts();
}

void Needle::CacheParts() {
    root = transform();
    initLocalPos = root->localPosition();
    moveAnimation = GetComponent<fw::SimpleMoveAnimation>();
    tip = root->childCount() > 0 ? root->GetChild(0) : nullptr;
    tipAnimation = tip ? tip->GetComponent<fw::SimpleMoveAnimation>() : nullptr;
    // The stroke's wait is cached by its length: made here, not at the first stroke.
    if (tipAnimation) fw::TimeExtensions::WaitForSeconds(tipAnimation->AnimTime);
    if (!moveAnimation || !tip || !tipAnimation)
        eng::Log::Warning("Needle: needs a move animation on itself and on its tip (child 0). (" + name() +
                          ")");
}

void Needle::MoveTo(const eng::Vec3& target, std::function<void()> updateAction,
                    std::function<void()> endAction) {
    targetPos = target;
    BehaviourExtensions::SafeStartRoutine(this, moveRoutine,
                                          MoveRoutine(std::move(updateAction), std::move(endAction)));
}

eng::Routine Needle::MoveRoutine(std::function<void()> updateAction, std::function<void()> endAction) {
    float curTime = 0;
    const float maxTime = 0.5f;
    // Read once: a later change of the scene's curve does not bend a glide in flight. Only one glide
    // runs at a time, so the copy can live in the needle.
    if (moveAnimation)
        glideCurve.keys = moveAnimation->AnimCurve.keys;
    else
        glideCurve.keys.clear();
    const eng::AnimationCurve& curve = glideCurve;
    const eng::Vec3 startPos = root->position();
    for (;;) {
        if (curTime >= maxTime) {
            // Cleared before the end action, which may start the next glide into this variable.
            moveRoutine = {};
            if (endAction) endAction();
            co_return;
        }
        const float t = std::clamp(curve.Evaluate(curTime / maxTime), 0.0f, 1.0f);
        root->SetPosition(startPos + (targetPos - startPos) * t);
        if (updateAction) updateAction();
        co_await eng::NextFrame{};
        curTime += eng::Time::deltaTime();
    }
}

void Needle::StartPrick() {
    if (pricking) return;
    pricking = true;
    BehaviourExtensions::SafeStartRoutine(this, prickRoutine, PrickRoutine());
}

void Needle::StopPrick() {
    if (!pricking) return;
    pricking = false;
    BehaviourExtensions::SafeStopRoutine(this, prickRoutine);
    if (tipAnimation) tipAnimation->StopAllRoutines();
    if (tip) tip->SetLocalPosition(eng::Vec3(0));
}

eng::Routine Needle::PrickRoutine() {
    if (!tipAnimation) co_return;
    for (;;) {
        // Read once a stroke, so that the way back always undoes the way out.
        const eng::Vec3 delta = strokeDelta;
        tipAnimation->DeltaPos = delta;
        tipAnimation->StartAnimation(false);
        co_await fw::TimeExtensions::WaitForSeconds(tipAnimation->AnimTime);
        tipAnimation->DeltaPos = -delta;
        tipAnimation->StartAnimation(false);
        co_await fw::TimeExtensions::WaitForSeconds(tipAnimation->AnimTime);
        PrickAction.Invoke();
    }
}

void Needle::ResetRound() {
    // A needle authored hidden has not been created yet; its pose is still the authored one.
    if (!root) CacheParts();
    // A round that ended mid-stroke hid the needle with its tip raised: the next one starts at rest.
    pricking = false;
    prickRoutine = {};
    if (tipAnimation) tipAnimation->StopAllRoutines();
    if (tip) tip->SetLocalPosition(eng::Vec3(0));
    root->SetLocalPosition(initLocalPos);
    if (moveAnimation) {
        moveAnimation->MoveToInitPos = true;
        moveAnimation->DeltaPos = eng::Vec3(5, 0, 0);
    }
}

}  // namespace game
