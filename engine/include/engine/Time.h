#pragma once
#include <cstdint>

#include "engine/FrameClock.h"

namespace eng {

/// Frame timing of the current world (see FrameClock and World::Scope). With no world current the
/// calls read a clock that stands at zero.
class Time {
  public:
    static float deltaTime() { return float(Clock().deltaTime); }
    static float unscaledDeltaTime() { return float(Clock().unscaledDeltaTime); }
    static float time() { return float(Clock().time); }
    static float unscaledTime() { return float(Clock().unscaledTime); }
    static double timeAsDouble() { return Clock().time; }
    static double unscaledTimeAsDouble() { return Clock().unscaledTime; }
    static float realtimeSinceStartup() { return float(Clock().unscaledTime); }
    static uint64_t frameCount() { return Clock().frameCount; }
    static float timeScale() { return float(Clock().timeScale()); }
    /// Sets the current world's time scale; a world must be current.
    static void SetTimeScale(float s);
    /// Longest frame step a world accepts; a longer pause (a debugger, a drag) is clamped.
    static constexpr double maximumDeltaTime = FrameClock::maximumDeltaTime;

  private:
    static const FrameClock& Clock();
};

}  // namespace eng
