#pragma once
#include <functional>

#include "engine/Action.h"
#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "framework/scene/SimpleMoveAnimation.h"

namespace game {

/// The needle in the player's right hand: an eased glide to a (possibly moving) target and an endless
/// up-and-down stroke of its tip (child 0).
class Needle : public eng::Behaviour {
    DALGONA_COMPONENT(Needle, eng::Behaviour)
  public:
    /// Raised after each down stroke.
    eng::Action<> PrickAction;
    /// Where the glide ends, in world space; may be moved while a glide runs.
    eng::Vec3 targetPos{0};

    void Awake() override;
    /// Glides 0.5 s towards targetPos (a running glide is dropped without its end action). The
    /// callbacks are plain functions, not actions: a lambda holding a pointer or two is stored
    /// in place, so starting a glide does not allocate.
    void MoveTo(const eng::Vec3& target, std::function<void()> updateAction, std::function<void()> endAction);
    /// Starts the stroke loop unless it already runs.
    void StartPrick();
    /// Stops the stroke loop and puts the tip back at rest.
    void StopPrick();
    /// Back to the needle's start pose and glide settings.
    void ResetRound();

    eng::Transform* Tip() const { return tip; }
    bool Pricking() const { return pricking; }
    /// True while a MoveTo glide is under way (the needle is then on its way, not at the pointer).
    bool Gliding() const { return moveRoutine.IsRunning(); }

  private:
    void CacheParts();
    eng::Routine MoveRoutine(std::function<void()> updateAction, std::function<void()> endAction);
    eng::Routine PrickRoutine();

    bool pricking = false;
    eng::Transform* root = nullptr;
    eng::Vec3 initLocalPos{0};
    fw::SimpleMoveAnimation* moveAnimation = nullptr;
    eng::Transform* tip = nullptr;
    fw::SimpleMoveAnimation* tipAnimation = nullptr;
    eng::RoutineHandle prickRoutine;
    eng::RoutineHandle moveRoutine;
    /// The move animation's curve as the running glide read it; kept here so that its keys reuse
    /// one buffer from glide to glide.
    eng::AnimationCurve glideCurve;
};

}  // namespace game
