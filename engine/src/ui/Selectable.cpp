/*
 * Tints a target graphic according to whether the control is disabled, pressed, highlighted or
 * normal. Pointer handlers only set flags; Update evaluates them each time, starts a fade when the
 * state differs, and advances it. Enabling and disabling apply their state at once, without a
 * fade.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Selectable)

bool Selectable::IsInteractable() const {
    return interactable && IsAlive() && gameObject() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

Selectable::SelectionState Selectable::Evaluate() const {
    // The order sets the priority: a control that can't be used shows as disabled even while
    // pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    // Dragging off a held control shows it as normal, and moving back shows it as pressed again,
    // since pointerDown stays set until release.
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
    Graphic* g = targetGraphic.Get();
    if (transition != Transition::ColorTint || !g) return;
    glm::vec4 target = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            target = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            target = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            target = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            target = colors.disabledColor;
            break;
    }
    target *= colors.colorMultiplier;
    target = glm::clamp(target, glm::vec4(0.0f), glm::vec4(1.0f));
    // Starting from the current tint lets a new state interrupt a running fade without a jump in
    // colour.
    fadeFrom = g->tintColor;
    fadeTo = target;
    fadeElapsed = 0.0f;
    fadeTime = instant ? 0.0f : colors.fadeDuration;
    if (fadeTime <= 0.0f) g->tintColor = target;
}

void Selectable::OnEnable() {
    state = Evaluate();
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Cleared so that a press or hover from before doesn't reappear when the control is enabled
    // again.
    pointerInside = pointerDown = false;
    state = SelectionState::Normal;
    ApplyState(true);
}

void Selectable::Update() {
    // Evaluating here also catches changes that raise no pointer event, such as a canvas group
    // blocking interaction.
    const SelectionState now = Evaluate();
    if (now != state) {
        state = now;
        ApplyState(false);
    }
    if (fadeTime > 0.0f && fadeElapsed < fadeTime) {
        // Menus fade while the game is paused, so the fade runs on real time.
        fadeElapsed += Time::unscaledDeltaTime();
        // The cap makes the fade end exactly on fadeTo: with a fade of 0.1 s and steps of 0.06 s,
        // the fractions are 0.6 and then 1 instead of 1.2.
        if (Graphic* g = targetGraphic.Get())
            g->tintColor = glm::mix(fadeFrom, fadeTo, std::min(1.0f, fadeElapsed / fadeTime));
    }
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pointerDown = true;
}
void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown = false;
}
void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside = true;
}
void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside = false;
}

}  // namespace eng
