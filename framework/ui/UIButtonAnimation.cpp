/*
 * Gives a button its pressed look by shrinking it and, if enabled, moving its shadows, with
 * optional sound and vibration. Awake records the resting pose that every release returns to. Two
 * independent routines work on the scale: one follows the pointer, the other holds the pressed
 * look from StayClicked until ReleaseClicked.
 */
#include "framework/ui/UIButtonAnimation.h"

#include <glm/common.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shadow.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/SoundManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UIButtonAnimation)

void UIButtonAnimation::Describe(eng::Fields<UIButtonAnimation>& f) {
    f.Field("decreaseScale", &UIButtonAnimation::decreaseScale)
        .Field("playReactionOnDown", &UIButtonAnimation::playReactionOnDown)
        .Field("playSound", &UIButtonAnimation::playSound)
        .Field("playVibrate", &UIButtonAnimation::playVibrate)
        .Field("decreaseShadow", &UIButtonAnimation::decreaseShadow)
        .Field("clickedShadowDist", &UIButtonAnimation::clickedShadowDist);
}

void UIButtonAnimation::Awake() {
    rectTrans = gameObject()->rectTransform();
    std::vector<eng::Shadow*> found;
    gameObject()->GetComponentsInChildren(found);
    // shadows and initShadowDistances are parallel lists: index i in one belongs to index i in the
    // other, so they must be filled together and in the same order.
    shadows.assign(found.begin(), found.end());
    initShadowDistances.clear();
    for (eng::Shadow* s : found) initShadowDistances.push_back(s->effectDistance);
    // Captured once, so the object should have its resting scale by now; a later change of scale
    // is undone on the next release.
    initScale = transform()->localScale();
    // The decrease is subtracted from each axis, not multiplied: a scale of 1.0 with a decrease of
    // 0.1 gives 0.9.
    clickedScale = initScale - eng::Vec3(decreaseScale);
    button = GetComponent<eng::Button>();
}

void UIButtonAnimation::OnPointerDown(const eng::PointerEventData&) {
    if (playReactionOnDown) PlayReaction();
    BehaviourExtensions::SafeStartRoutine(this, scaleRoutine, ScaleRoutine());
}

void UIButtonAnimation::OnPointerUp(const eng::PointerEventData&) {
    // The reaction plays once per press, either here or in OnPointerDown, depending on the flag.
    if (!playReactionOnDown) PlayReaction();
    // The shrink is stopped before the pose is restored; a routine still running would overwrite
    // it on the next frame.
    BehaviourExtensions::SafeStopRoutine(this, scaleRoutine);
    transform()->SetLocalScale(initScale);
    for (size_t i = 0; i < shadows.size(); ++i)
        if (eng::Shadow* s = shadows[i].Get()) s->effectDistance = initShadowDistances[i];
}

void UIButtonAnimation::PlayReaction() {
    if (playVibrate) DeviceManager::Vibrate(30);
    if (playSound) SoundManager::PlayButtonSound();
}

eng::Routine UIButtonAnimation::ScaleRoutine() {
    constexpr float maxTime = 0.1f;
    float curTime = 0;
    // Unscaled time keeps the press responsive when the game's time scale is 0. With frames of
    // 0.04 s, t takes the values 0, 0.4 and 0.8, and the step to 0.12 ends the loop.
    while (curTime < maxTime) {
        const float t = curTime / maxTime;
        transform()->SetLocalScale(glm::mix(initScale, clickedScale, t));
        if (decreaseShadow)
            for (size_t i = 0; i < shadows.size(); ++i)
                if (eng::Shadow* s = shadows[i].Get())
                    s->effectDistance = glm::mix(initShadowDistances[i], clickedShadowDist, t);
        co_await eng::NextFrame{};
        curTime += eng::Time::unscaledDeltaTime();
    }
}

void UIButtonAnimation::StayClicked() {
    // This routine has its own handle, so OnPointerUp does not stop it, and the clicked scale is
    // written again on its next frame.
    BehaviourExtensions::SafeStartRoutine(this, stayClickedRoutine, StayClickedRoutine());
}

eng::Routine UIButtonAnimation::StayClickedRoutine() {
    for (;;) {
        // Resumes after the button's own Update each frame, so its colour transition never wins.
        if (eng::Button* b = button.Get())
            if (eng::Graphic* g = b->targetGraphic.Get()) g->tintColor = b->colors.pressedColor;
        transform()->SetLocalScale(clickedScale);
        co_await eng::NextFrame{};
    }
}

// Puts back the normal tint and scale and ends the hold; without the stop, the routine would apply
// the pressed look again a frame later.
void UIButtonAnimation::ReleaseClicked() {
    if (eng::Button* b = button.Get())
        if (eng::Graphic* g = b->targetGraphic.Get()) g->tintColor = b->colors.normalColor;
    transform()->SetLocalScale(initScale);
    BehaviourExtensions::SafeStopRoutine(this, stayClickedRoutine);
}

}  // namespace fw
