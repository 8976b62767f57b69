#pragma once
#include "framework/ui/UIAnimation.h"

namespace eng {
class CanvasGroup;
}

namespace fw {

/// Fades its canvas group between transparent and fadeOutValue, once, a number of times, or for ever.
class UIFadeAnimation : public UIAnimation {
    DALGONA_COMPONENT(UIFadeAnimation, UIAnimation)
  public:
    /// The opaque end of the fade.
    float fadeOutValue = 1;
    /// Fade in from 0 to fadeOutValue instead of out from fadeOutValue to 0.
    bool startFromTransparent = false;
    /// Arrivals at the end alpha before the run ends; 0 pulses for ever.
    int repeatNum = 0;
    /// Lists the serialized fade fields.
    static void Describe(eng::Fields<UIFadeAnimation>& f);

    void Awake() override;
    bool CheckInitState() const override { return false; }
    /// The canvas group the fade drives, found at creation.
    eng::CanvasGroup* canvasGroup() const;

  protected:
    eng::Routine AnimateRoutine(bool reverse, bool fromCurState, eng::Action<> endAction) override;

  private:
    eng::Ref<eng::CanvasGroup> group;
};

}  // namespace fw
