#pragma once
#include "framework/scene/SimpleAnimation.h"

namespace fw {

/// Spins its object at fixed angular speeds, or turns it to given Euler angles over AnimTime.
/// Every run starts from initAngles; the turn interpolates the angle numbers (no shortest arc).
class SimpleRotateAnimation : public SimpleAnimation {
    DALGONA_COMPONENT(SimpleRotateAnimation, SimpleAnimation)
  public:
    /// Degrees per second added to the local Euler angles x, y, z during a spin.
    eng::Vec3 RotateSpeeds{0.0f};

    /// Lists the serialized rotate fields.
    static void Describe(eng::Fields<SimpleRotateAnimation>& f);

    using SimpleAnimation::StartAnimation;
    /// Starts a turn from initAngles to endAngles (interrupting a spin or turn) on an active object.
    void StartAnimation(const eng::Vec3& endAngles, eng::Action<> endAction = {});
    /// Replaces the angles every run starts from and the spin speeds.
    void Init(const eng::Vec3& initAngles, const eng::Vec3& rotateSpeeds);
    /// The local Euler angles every run starts from.
    const eng::Vec3& InitAngles() const { return initAngles; }

    void Awake() override;

  protected:
    /// The spin; reverse is ignored. With AnimTime 0 it never ends.
    eng::Routine AnimateRoutine(bool reverse, eng::Action<> endAction) override;
    /// The turn to endAngles.
    eng::Routine AnimateRoutine(eng::Vec3 endAngles, eng::Action<> endAction);

  private:
    eng::Vec3 initAngles{0.0f};
};

}  // namespace fw
