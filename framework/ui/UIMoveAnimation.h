#pragma once
#include "engine/AnimationCurve.h"
#include "framework/ui/UIAnimation.h"

namespace fw {

/// Moves its UI rectangle's anchored position by deltaPos from the position captured at creation.
class UIMoveAnimation : public UIAnimation {
    DALGONA_COMPONENT(UIMoveAnimation, UIAnimation)
  public:
    bool moveToInitPos = false;
    eng::Vec2 deltaPos{0, 0};
    eng::AnimationCurve animCurve;
    /// Lists the serialized move fields.
    static void Describe(eng::Fields<UIMoveAnimation>& f);

    void Awake() override;
    bool CheckInitState() const override;
    /// Back to the captured position and scale.
    void Init();
    /// Points deltaPos.x right (true) or left (false), keeping its length.
    void SetMoveDirection(bool moveToRight);
    /// A move eased by animCurve on one axis and by axisCurve on the other (x when xAxis).
    void StartAnimationWithAdditionalCurve(bool xAxis, const eng::AnimationCurve& axisCurve,
                                           eng::Action<> endAction = {});

    eng::Vec2 InitPos() const { return initPos; }
    eng::Vec3 InitScale() const { return initScale; }

  protected:
    eng::Routine AnimateRoutine(bool reverse, bool fromCurState, eng::Action<> endAction) override;

  private:
    eng::Routine TwoCurveRoutine(bool xAxis, eng::AnimationCurve axisCurve, eng::Action<> endAction);
    eng::RectTransform* rect = nullptr;
    eng::Vec2 initPos{0, 0};
    eng::Vec3 initScale{1, 1, 1};
};

}  // namespace fw
