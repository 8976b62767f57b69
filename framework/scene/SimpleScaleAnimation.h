#pragma once
#include "engine/AnimationCurve.h"
#include "framework/scene/SimpleAnimation.h"

namespace fw {

/// Changes its object's local scale by an offset over AnimTime; a reverse run retraces the forward one.
class SimpleScaleAnimation : public SimpleAnimation {
    DALGONA_COMPONENT(SimpleScaleAnimation, SimpleAnimation)
  public:
    /// True: the current local scale is where the forward run ends; false: where it starts.
    bool ScaleToInitScale = false;
    /// Additive change of local scale.
    eng::Vec3 DeltaScale{0.0f};
    /// Easing of progress; no keys means linear.
    eng::AnimationCurve AnimCurve;

    /// Lists the serialized scale fields.
    static void Describe(eng::Fields<SimpleScaleAnimation>& f);

  protected:
    eng::Routine AnimateRoutine(bool reverse, eng::Action<> endAction) override;
};

}  // namespace fw
