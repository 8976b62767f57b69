#pragma once
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace eng {

/// The colours of a selectable's states and how fast it moves between them.
struct ColorBlock {
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    /// Seconds of real time for a change of state.
    float fadeDuration = 0.1f;
    static void Describe(Fields<ColorBlock>& f) {
        f.Field("normalColor", &ColorBlock::normalColor)
            .Field("highlightedColor", &ColorBlock::highlightedColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("disabledColor", &ColorBlock::disabledColor)
            .Field("colorMultiplier", &ColorBlock::colorMultiplier)
            .Field("fadeDuration", &ColorBlock::fadeDuration);
    }
};

/// A control with normal, highlighted, pressed and disabled states, tinting its target graphic
/// (without rebuilding its mesh) as the pointer moves over and presses it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    DALGONA_COMPONENT(Selectable, Behaviour)
  public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    static void Describe(Fields<Selectable>& f) {
        f.Field("interactable", &Selectable::interactable)
            .Field("transition", &Selectable::transition)
            .Field("colors", &Selectable::colors)
            .Field("targetGraphic", &Selectable::targetGraphic);
    }

    /// Interactable itself and not switched off by a canvas group above.
    bool IsInteractable() const;
    /// The state shown now.
    SelectionState currentSelectionState() const { return state; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

  private:
    SelectionState Evaluate() const;
    void ApplyState(bool instant);
    SelectionState state = SelectionState::Normal;
    bool pointerInside = false, pointerDown = false;
    glm::vec4 fadeFrom{1.0f}, fadeTo{1.0f};
    float fadeElapsed = 0.0f, fadeTime = 0.0f;
};

}  // namespace eng
