#pragma once
#include "framework/ui/UIAnimation.h"

namespace fw {

/// Spins its UI element about z at rotateSpeed; endless when animTime is 0.
class UIRotateAnimation : public UIAnimation {
    DALGONA_COMPONENT(UIRotateAnimation, UIAnimation)
  public:
    /// Degrees per second.
    float rotateSpeed = 0;
    /// Lists the serialized rotation fields.
    static void Describe(eng::Fields<UIRotateAnimation>& f);

    void Awake() override;
    bool CheckInitState() const override;

  protected:
    eng::Routine AnimateRoutine(bool reverse, bool fromCurState, eng::Action<> endAction) override;

  private:
    float initAngleZ = 0;
};

}  // namespace fw
