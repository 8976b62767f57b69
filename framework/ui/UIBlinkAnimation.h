#pragma once
#include "framework/ui/UIAnimation.h"

namespace eng {
class CanvasGroup;
}

namespace fw {

/// Switches its canvas group between fully transparent and opaque every intervalTime, for ever.
class UIBlinkAnimation : public UIAnimation {
    DALGONA_COMPONENT(UIBlinkAnimation, UIAnimation)
  public:
    /// Seconds between two toggles.
    float intervalTime = 0;
    /// Start hidden (alpha 0) rather than shown.
    bool startFromTransparent = true;
    /// Lists the serialized blink fields.
    static void Describe(eng::Fields<UIBlinkAnimation>& f);

    void Awake() override;
    bool CheckInitState() const override { return false; }
    /// The canvas group the blink drives, found at creation.
    eng::CanvasGroup* canvasGroup() const;

  protected:
    eng::Routine AnimateRoutine(bool reverse, bool fromCurState, eng::Action<> endAction) override;

  private:
    eng::Ref<eng::CanvasGroup> group;
};

}  // namespace fw
