/*
 * Forwards to the current world's clock; without a world, reads get a default-built clock and
 * SetTimeScale aborts.
 */
#include "engine/Time.h"

#include "engine/World.h"

namespace eng {

const FrameClock& Time::Clock() {
    static const FrameClock still;
    const World* world = World::CurrentOrNull();
    return world ? world->Clock() : still;
}

void Time::SetTimeScale(float s) {
    World::Current().Clock().SetTimeScale(s);
}

}  // namespace eng
