#pragma once
#include "engine/AnimationCurve.h"
#include "framework/ui/UIAnimation.h"

namespace fw {

/// The settings of a scale animation, for copying them from one animation to another.
struct UIScaleAnimationInfo {
    bool useRealTime = true;
    float delayTime = 0;
    float animTime = 0;
    bool scaleToInitScale = false;
    eng::Vec3 deltaScale{0.0f};
    eng::AnimationCurve animCurve;
    /// Lists the record's fields.
    static void Describe(eng::Fields<UIScaleAnimationInfo>& f);
};

/// Scales its UI element by deltaScale from the local scale captured at creation.
class UIScaleAnimation : public UIAnimation {
    DALGONA_COMPONENT(UIScaleAnimation, UIAnimation)
  public:
    bool scaleToInitScale = false;
    eng::Vec3 deltaScale{0.0f};
    eng::AnimationCurve animCurve;
    /// Lists the serialized scale fields.
    static void Describe(eng::Fields<UIScaleAnimation>& f);

    void Awake() override;
    bool CheckInitState() const override;
    /// The six timing and scale settings of this animation.
    UIScaleAnimationInfo GetInfo() const;
    /// Copies the six settings in (animateOnEnable and hideUntilDelay are not part of them).
    void SetInfo(const UIScaleAnimationInfo& info);

  protected:
    eng::Routine AnimateRoutine(bool reverse, bool fromCurState, eng::Action<> endAction) override;

  private:
    eng::Vec3 initScale{1.0f};
};

}  // namespace fw
