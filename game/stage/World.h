#pragma once
#include <optional>
#include <vector>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/render/Camera.h"
namespace fw {
class ChasingCameraUnit;
class SimpleMoveAnimation;
}  // namespace fw

namespace game {

class Actor;
class Focus;
class TransformCloner;

/// The 3D stage of a round: turns each step of the round into camera moves, poses, animation triggers
/// and effects.
class World : public eng::Behaviour {
    DALGONA_COMPONENT(World, eng::Behaviour)
  public:
    eng::Ref<fw::ChasingCameraUnit> cameraUnit;
    eng::Ref<eng::GameObject> victoryEffect;
    eng::Ref<Focus> focus;
    eng::Ref<Actor> player;
    eng::Ref<TransformCloner> playerFocusStates;
    std::vector<eng::Ref<Actor>> workers;
    /// Where the ready flight takes the camera. Without it the flight ends where the camera stands
    /// in the rig's "Focus" view over the pricking controller, on this screen's aspect.
    eng::Ref<eng::Transform> focusPoint;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<World>& f);

    void Awake() override;
    void ResetRound();
    /// Flies the camera to the candy; endAction runs when it has arrived.
    void ReadyToStart(eng::Action<> endAction);
    void StartPlay();
    /// The won round's hands carry the outer pieces away: the camera glides out to keep them in sight.
    void LiftPieces();
    void Win();
    void Lose();
    /// The outcome's result card comes up: the camera glides to keep the tableau clear of it.
    void ShowResult(bool won);

    eng::Camera* unitCamera() const { return unitCameraRef.Get(); }

  private:
    void KillPlayer();
    /// The camera's position at the end of the ready flight; none without a focus point, a rig with a
    /// "Focus" view and a pricking controller.
    std::optional<eng::Vec3> FlightEnd() const;
    Actor* Worker(size_t i) const;

    eng::Ref<eng::Camera> unitCameraRef;
    eng::Ref<fw::SimpleMoveAnimation> cameraMoveAnim;
};

}  // namespace game
