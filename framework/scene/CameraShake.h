#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"

namespace fw {

/// A short jolt of the object it sits on (a camera): a few damped wobbles of its local position
/// across the view, the same every time, so that a shake draws nothing from the game's random
/// sequence. Runs in scaled time and ends back at rest. Whatever else places the object (a camera
/// rig) keeps the last word: a position set by someone else during a shake becomes the new rest.
class CameraShake : public eng::Behaviour {
    DALGONA_COMPONENT(CameraShake, eng::Behaviour)
  public:
    /// Largest offset, at the start, in the object's parent units.
    float amplitude = 0.02f;
    /// How long a shake lasts, seconds.
    float duration = 0.35f;
    /// Wobbles per second.
    float frequency = 16;

    /// Lists the serialized fields.
    static void Describe(eng::Fields<CameraShake>& f);

    /// Starts a shake from its full strength (restarting one in progress).
    void Shake();
    /// Ends a shake at once, back at rest.
    void Stop();
    /// True while a shake runs.
    bool Shaking() const { return elapsed >= 0; }
    /// The offset from rest a shake has this far into it (zero before and after it).
    eng::Vec3 OffsetAt(float t) const;

    void Update() override;
    void OnDisable() override;

  private:
    /// Places the object at rest plus this offset, taking a position someone else set meanwhile as
    /// the new rest.
    void Apply(const eng::Vec3& offset);

    eng::Vec3 rest{0};
    eng::Vec3 applied{0};  // where the shake last put the object
    float elapsed = -1;    // negative when not shaking
};

}  // namespace fw
