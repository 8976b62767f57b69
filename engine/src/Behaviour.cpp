/*
 * Keeps a behaviour's enabled flag and its routines in step with the world its game object belongs
 * to.
 */
#include "engine/Behaviour.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/World.h"

namespace eng {

void Behaviour::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // The flag is already stored, so a behaviour without an object or world keeps the setting.
    if (!IsAlive() || !gameObject()) return;
    if (World* world = gameObject()->world()) world->RefreshBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return IsAlive() && isEnabled && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine) return {};
    if (!IsAlive() || !gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warning("Behaviour: a routine cannot start while its object is inactive. (" + name() + ")");
        return {};
    }
    // The routine belongs to this behaviour's world, and its first step runs with that world current.
    World& world = *gameObject()->world();
    // The scope must outlive Start, which runs the routine's first step.
    World::Scope scope(world);
    return world.Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    // The scheduler is found from the handle, so this works without asking the game object for its
    // world.
    if (RoutineScheduler* s = RoutineScheduler::Of(handle)) s->Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (routineHead < 0 || !gameObject() || !gameObject()->world()) return;
    gameObject()->world()->Routines().StopAll(this);
}

}  // namespace eng
