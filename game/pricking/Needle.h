#pragma once
#include "engine/Action.h"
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
    /// Glides 0.5 s towards targetPos (a running glide is dropped without its end action).
    void MoveTo(const eng::Vec3& target, eng::Action<> updateAction, eng::Action<> endAction);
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
    eng::Routine MoveRoutine(eng::Action<> updateAction, eng::Action<> endAction);
    eng::Routine PrickRoutine();

    bool pricking = false;
    eng::Transform* root = nullptr;
    eng::Vec3 initLocalPos{0};
    fw::SimpleMoveAnimation* moveAnimation = nullptr;
    eng::Transform* tip = nullptr;
    fw::SimpleMoveAnimation* tipAnimation = nullptr;
    eng::RoutineHandle prickRoutine;
    eng::RoutineHandle moveRoutine;
};

}  // namespace game
