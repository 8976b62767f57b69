#pragma once
#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace fw {

/// Routine helpers that keep a component from running two copies of one task, and delayed callbacks.
/// A routine variable is a RoutineHandle field of the calling component holding the routine it last
/// started through these helpers; it keeps a finished routine's handle until SafeStopRoutine.
class BehaviourExtensions {
  public:
    /// Stops the routine held in routineVariable, stores the new one there and starts it on behaviour
    /// (its first step runs inside this call).
    static void SafeStartRoutine(eng::Behaviour* behaviour, eng::RoutineHandle& routineVariable,
                                 eng::Routine routineFunction);
    /// Stops the routine held in the variable, if any, and clears the variable.
    static void SafeStopRoutine(eng::Behaviour* behaviour, eng::RoutineHandle& routine);
    /// Runs executionFunction once after delayTime seconds; cancelled only when behaviour's routines stop.
    static void DelayExecute(eng::Behaviour* behaviour, float delayTime, eng::Action<> executionFunction,
                             bool useRealTime = false);
    /// Like DelayExecute, through routineVariable: a callback still pending there is cancelled.
    static void SafeDelayExecute(eng::Behaviour* behaviour, eng::RoutineHandle& routineVariable,
                                 float delayTime, eng::Action<> action, bool useRealTime = false);
    /// A routine, not started, that waits delayTime seconds (real or scaled) and then invokes the callback.
    static eng::Routine DelayExecuteRoutine(float delayTime, eng::Action<> executionFunction,
                                            bool useRealTime = false);
};

}  // namespace fw
