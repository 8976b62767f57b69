#include "engine/Time.h"

#include <algorithm>

namespace eng {

Time::State Time::state;

void Time::Advance(double realStep) {
    realStep = std::clamp(realStep, 0.0, maximumDeltaTime);
    ++state.frameCount;
    state.unscaledDeltaTime = realStep;
    state.unscaledTime += realStep;
    state.deltaTime = realStep * state.timeScale;
    state.time += state.deltaTime;
}

void Time::Reset() { state = {}; }

}  // namespace eng
