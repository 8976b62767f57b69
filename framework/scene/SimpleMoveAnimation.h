#pragma once
#include "engine/AnimationCurve.h"
#include "framework/scene/SimpleAnimation.h"

namespace fw {

/// Moves its object's local position by an offset over AnimTime, eased by a curve.
class SimpleMoveAnimation : public SimpleAnimation {
    DALGONA_COMPONENT(SimpleMoveAnimation, SimpleAnimation)
  public:
    /// True: the current local position is where the forward move ends; false: where it starts.
    bool MoveToInitPos = false;
    /// Offset of the move in parent space.
    eng::Vec3 DeltaPos{0.0f};
    /// Easing of progress; no keys means linear.
    eng::AnimationCurve AnimCurve;

    /// Lists the serialized move fields.
    static void Describe(eng::Fields<SimpleMoveAnimation>& f);

  protected:
    eng::Routine AnimateRoutine(bool reverse, eng::Action<> endAction) override;

  private:
    eng::Vec3 fromPos{0.0f}, toPos{0.0f}, curDeltaPos{0.0f};
};

}  // namespace fw
