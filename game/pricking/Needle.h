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
/// stroke of its tip (child 0) out and back.
class Needle : public eng::Behaviour {
    DALGONA_COMPONENT(Needle, eng::Behaviour)
  public:
    /// Raised after each stroke, when the tip is back at rest.
    eng::Action<> PrickAction;
    /// How far the first half of a stroke moves the tip from rest, in the needle's space; the second
    /// half brings it back. The default lifts it a hand's breadth and drops it again; a small
    /// downward value makes a tap into the candy.
    eng::Vec3 strokeDelta{0, 0.1f, 0};
    /// Where the glide ends, in world space; may be moved while a glide runs.
    eng::Vec3 targetPos{0};

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<Needle>& f);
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
