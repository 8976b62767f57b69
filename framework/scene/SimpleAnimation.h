#pragma once
#include "engine/Action.h"
#include "engine/GameObject.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace fw {

/// Base of the timed transform animations: duration, start delay, real or scaled time, hiding during
/// the delay, the animating flag and the one routine through which a new start interrupts a running one.
class SimpleAnimation : public eng::Behaviour {
    DALGONA_COMPONENT(SimpleAnimation, eng::Behaviour)
  public:
    /// Start a forward run with no end action whenever the object becomes enabled.
    bool AnimateOnEnable = false;
    /// Duration of a run, seconds.
    float AnimTime = 0;
    /// Wait before the first animated frame, seconds; exactly 0 means none.
    float DelayTime = 0;
    /// Delay and time step in real (unscaled) time instead of scaled game time.
    bool UseRealTime = false;
    /// With a delay, the object's local scale is (0,0,0) while it waits (see each variant).
    bool HideUntilDelay = false;
    /// True from a successful start until a run finishes normally.
    bool Animating = false;

    /// Lists the serialized timing fields.
    static void Describe(eng::Fields<SimpleAnimation>& f);

    /// Starts a run (stopping the current one without its end action) on an object active in the
    /// hierarchy; the first step runs inside this call. An empty endAction means none.
    void StartAnimation(bool reverse, eng::Action<> endAction = {});

    void Awake() override;
    void OnEnable() override;

  protected:
    /// Builds the variant's run, not started.
    virtual eng::Routine AnimateRoutine(bool reverse, eng::Action<> endAction) = 0;
    /// This frame's time step in the run's time base.
    float TimeStep() const;
    /// What to co_await for DelayTime in the run's time base, from the shared waits.
    eng::WaitForSeconds::Awaiter DelayWait() const;
    /// Starts a built run through the animation's routine variable.
    void StartRun(eng::Routine run);

    /// The run in progress; a new start stops it first.
    eng::RoutineHandle animateRoutine;
    /// The object's own transform (it lives as long as this component).
    eng::Transform* trans = nullptr;
};

}  // namespace fw
