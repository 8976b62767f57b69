#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace eng {
class Button;
class RectTransform;
class Shadow;
}  // namespace eng

namespace fw {

/// A button's tactile answer: it shrinks and flattens its shadows while pressed, vibrates and clicks,
/// and can be held visibly pressed.
class UIButtonAnimation : public eng::Behaviour,
                          public eng::IPointerDownHandler,
                          public eng::IPointerUpHandler {
    DALGONA_COMPONENT(UIButtonAnimation, eng::Behaviour)
  public:
    /// Taken off each scale axis while pressed.
    float decreaseScale = 0.05f;
    /// Vibrate and click on press (true) or on release (false).
    bool playReactionOnDown = true;
    bool playSound = true;
    bool playVibrate = true;
    /// Move the shadow offsets towards clickedShadowDist while pressed.
    bool decreaseShadow = true;
    /// Shadow offset of the pressed state.
    eng::Vec2 clickedShadowDist{0.0f, 0.0f};
    /// Lists the serialized fields.
    static void Describe(eng::Fields<UIButtonAnimation>& f);

    void Awake() override;
    void OnPointerDown(const eng::PointerEventData& eventData) override;
    void OnPointerUp(const eng::PointerEventData& eventData) override;
    /// Shows the button pressed until ReleaseClicked, overriding its own colour transitions.
    void StayClicked();
    /// Ends StayClicked: normal colour and rest scale.
    void ReleaseClicked();

    eng::Vec3 InitScale() const { return initScale; }
    eng::Vec3 ClickedScale() const { return clickedScale; }

  private:
    void PlayReaction();
    eng::Routine ScaleRoutine();
    eng::Routine StayClickedRoutine();

    eng::RectTransform* rectTrans = nullptr;  // our own rectangle: it lives as long as we do
    std::vector<eng::Ref<eng::Shadow>> shadows;
    eng::Vec3 initScale{1.0f};
    eng::Vec3 clickedScale{1.0f};
    eng::Ref<eng::Button> button;
    std::vector<eng::Vec2> initShadowDistances;
    eng::RoutineHandle scaleRoutine;
    eng::RoutineHandle stayClickedRoutine;
};

}  // namespace fw
