/*
 * Advances scaled and unscaled time by one frame's step, first clamped between zero and
 * maximumDeltaTime.
 */
#include "engine/FrameClock.h"

#include <algorithm>

namespace eng {

void FrameClock::Advance(double realStep) {
    realStep = std::clamp(realStep, 0.0, maximumDeltaTime);
    ++frameCount;
    unscaledDeltaTime = realStep;
    unscaledTime += realStep;
    deltaTime = realStep * scale;
    time += deltaTime;
}

}  // namespace eng
