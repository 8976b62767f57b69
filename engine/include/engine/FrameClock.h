#pragma once
#include <cstdint>

namespace eng {

/// One world's frame timing. Scaled time stops while the time scale is 0; real time runs on.
/// Time's static calls read the current world's clock.
class FrameClock {
  public:
    /// Longest frame step a world accepts; a longer pause (a debugger, a drag) is clamped.
    static constexpr double maximumDeltaTime = 0.1;

    double deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0;
    uint64_t frameCount = 0;

    double timeScale() const { return scale; }
    /// Negative scales count as 0.
    void SetTimeScale(float s) { scale = s < 0 ? 0 : s; }
    /// Advances one frame by a real-time step (the back end's clock or its fixed step).
    void Advance(double realStep);

  private:
    double scale = 1;
};

}  // namespace eng
