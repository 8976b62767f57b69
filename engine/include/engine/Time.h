#pragma once
#include <cstdint>

namespace eng {

/// Frame timing of the running world. Scaled time stops while timeScale is 0; real time runs on.
class Time {
public:
    static float deltaTime() { return float(state.deltaTime); }
    static float unscaledDeltaTime() { return float(state.unscaledDeltaTime); }
    static float time() { return float(state.time); }
    static float unscaledTime() { return float(state.unscaledTime); }
    static double timeAsDouble() { return state.time; }
    static double unscaledTimeAsDouble() { return state.unscaledTime; }
    static float realtimeSinceStartup() { return float(state.unscaledTime); }
    static uint64_t frameCount() { return state.frameCount; }
    static float timeScale() { return float(state.timeScale); }
    static void SetTimeScale(float s) { state.timeScale = s < 0 ? 0 : s; }
    /// Longest frame step the world accepts; a longer pause (a debugger, a drag) is clamped.
    static constexpr double maximumDeltaTime = 0.1;

    /// Advances one frame by a real-time step (the back end's clock or its fixed step).
    static void Advance(double realStep);
    static void Reset();

private:
    struct State {
        double deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0, timeScale = 1;
        uint64_t frameCount = 0;
    };
    static State state;
};

}  // namespace eng
