#include "framework/scene/BehaviourExtensions.h"

#include "engine/Log.h"
#include "framework/scene/TimeExtensions.h"

namespace fw {

namespace {
// Stands in the variable while the new routine runs its first step: it reads as empty to the engine,
// and if that first step starts or stops a routine through the same variable we can tell afterwards.
constexpr eng::RoutineHandle kStarting{-2, 0};

bool CheckOwner(const eng::Behaviour* behaviour, const char* operation) {
    if (behaviour) return true;
    eng::Log::Error(std::string("BehaviourExtensions: no component to run the routine on. (") + operation +
                    ")");
    return false;
}
}  // namespace

void BehaviourExtensions::SafeStartRoutine(eng::Behaviour* behaviour, eng::RoutineHandle& routineVariable,
                                           eng::Routine routineFunction) {
    if (!CheckOwner(behaviour, "SafeStartRoutine")) return;
    if (routineVariable) behaviour->StopRoutine(routineVariable);
    routineVariable = kStarting;
    const eng::RoutineHandle started = behaviour->StartRoutine(std::move(routineFunction));
    if (routineVariable == kStarting) {
        routineVariable = started;
    } else {
        // The first step handed the variable to another routine (or cleared it); that call would have
        // stopped this routine had its handle been in the variable already.
        behaviour->StopRoutine(started);
    }
}

void BehaviourExtensions::SafeStopRoutine(eng::Behaviour* behaviour, eng::RoutineHandle& routine) {
    if (routine && behaviour) behaviour->StopRoutine(routine);
    routine = {};
}

void BehaviourExtensions::DelayExecute(eng::Behaviour* behaviour, float delayTime,
                                       eng::Action<> executionFunction, bool useRealTime) {
    if (!CheckOwner(behaviour, "DelayExecute")) return;
    behaviour->StartRoutine(DelayExecuteRoutine(delayTime, std::move(executionFunction), useRealTime));
}

void BehaviourExtensions::SafeDelayExecute(eng::Behaviour* behaviour, eng::RoutineHandle& routineVariable,
                                           float delayTime, eng::Action<> action, bool useRealTime) {
    SafeStartRoutine(behaviour, routineVariable,
                     DelayExecuteRoutine(delayTime, std::move(action), useRealTime));
}

eng::Routine BehaviourExtensions::DelayExecuteRoutine(float delayTime, eng::Action<> executionFunction,
                                                      bool useRealTime) {
    if (useRealTime)
        co_await TimeExtensions::WaitForSecondsRealtime(delayTime);
    else
        co_await TimeExtensions::WaitForSeconds(delayTime);
    if (executionFunction) executionFunction.Invoke();
}

}  // namespace fw
