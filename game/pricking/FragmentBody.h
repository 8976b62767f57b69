#pragma once
#include "engine/Reflection.h"

namespace game {

/// How the burst's fragment bodies fly and come to rest; the defaults are the engine's.
struct FragmentBody {
    /// Damping of the spin per second.
    float angularDrag = 0.05f;
    /// A fragment slower than both speeds (m/s, rad/s) for sleepTime seconds may sleep. A pile of
    /// thin pieces never quite stops: stacked ones creep and rock at a few cm/s, and the engine's
    /// thresholds, made for bodies a metre across, keep such a pile awake for seconds.
    float sleepSpeed = 0.8f;
    float sleepAngularSpeed = 1.0f;
    float sleepTime = 2.0f;
    static void Describe(eng::Fields<FragmentBody>& f) {
        f.Field("angularDrag", &FragmentBody::angularDrag)
            .Field("sleepSpeed", &FragmentBody::sleepSpeed)
            .Field("sleepAngularSpeed", &FragmentBody::sleepAngularSpeed)
            .Field("sleepTime", &FragmentBody::sleepTime);
    }
};

}  // namespace game
