#pragma once
#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"

namespace fw {

/// Base of the UI element animations: real time by default, a start from the current state, and a
/// base pose captured at creation.
class UIAnimation : public eng::Behaviour {
    DALGONA_COMPONENT(UIAnimation, eng::Behaviour)
  public:
    bool animateOnEnable = false;
    bool useRealTime = true;
    float delayTime = 0;
    float animTime = 0;
    bool hideUntilDelay = false;
    /// Lists the serialized timing fields.
    static void Describe(eng::Fields<UIAnimation>& f);

    /// Starts a run on an active element (stopping the current one without its end action); the first
    /// step runs inside this call.
    void StartAnimation(bool reverse, bool fromCurState, eng::Action<> endAction = {});
    /// A run from the initial state, forward or back; what authored events (a button) call.
    void Play(bool reverse) { StartAnimation(reverse, false); }
    /// True when the element is in its captured initial state.
    virtual bool CheckInitState() const = 0;

    void OnEnable() override;

  protected:
    /// Builds the variant's run, not started.
    virtual eng::Routine AnimateRoutine(bool reverse, bool fromCurState, eng::Action<> endAction) = 0;
    /// This frame's time step on the run's clock.
    float TimeStep() const;
    /// Waits delayTime on the run's clock with a fresh wait (a no-op when the delay is 0).
    eng::Routine DelayRoutine() const;
    /// Starts a built run through the animation's routine variable.
    void StartRun(eng::Routine run);

    eng::RoutineHandle animateRoutine;
};

}  // namespace fw
