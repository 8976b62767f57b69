#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace eng {

/// A component with lifecycle steps and routines.
///
/// Lifecycle order, as the engine runs it:
///  - Awake: once, when the object first becomes active in the hierarchy (at load, at instantiation,
///    or when an inactive object or ancestor is activated later), even when the behaviour is disabled.
///  - OnEnable: right after Awake (same behaviour) and on every later change to active-and-enabled;
///    OnDisable on every change away from it. Objects of a subtree are visited depth-first in child
///    order, components in their order on the object.
///  - Start: once, before the behaviour's first Update, in the frame after it became active and
///    enabled; all pending Starts of a frame run, in scene order, before that frame's Updates.
///  - Each frame: Starts, then Update of every active and enabled behaviour in scene order
///    (depth-first over the roots, children in order), then routine resumes, then LateUpdate in the
///    same order, then destroyed objects are freed.
///  - OnDestroy: once, when the object or the component is destroyed, after OnDisable; only for
///    behaviours whose Awake ran.
///  - OnApplicationPause: when the front end pauses the app (its window lost the focus without
///    Application::runInBackground, or was minimised) and when it resumes; see
///    World::SetApplicationPaused. Only active and enabled behaviours whose Awake ran hear it.
/// Routines started on a behaviour stop when its object stops being active in the hierarchy or the
/// behaviour is destroyed; disabling the behaviour alone does not stop them.
class Behaviour : public Component {
  public:
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    /// Active in the hierarchy, enabled, and not destroyed.
    bool isActiveAndEnabled() const;

    /// Starts a routine: registers it with this behaviour, then runs its first step inside this call.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops the routine if it still runs; handles to finished routines stop nothing.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// True when the app stops running frames, false when it goes on.
    virtual void OnApplicationPause(bool paused) {}

    DALGONA_COMPONENT(Behaviour, Component)

  protected:
    Behaviour() : Component(true) {}

  private:
    friend class SceneBuilder;
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    bool isEnabled = true;
    bool awoken = false;
    bool enableCalled = false;
    bool started = false;
    bool destroyCalled = false;
    int32_t routineHead = -1;
};

}  // namespace eng
