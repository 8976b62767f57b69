#pragma once
#include <optional>
#include <vector>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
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
    /// Where the workers stand for the win and for the lose tableau on a screen narrower than
    /// wideAspect (in the stage's space, one a worker): a portrait frame has no room for them at the
    /// table's far corners. Each turns to face the player there; the round reset puts them back.
    std::vector<eng::Vec3> narrowWinPlaces;
    std::vector<eng::Vec3> narrowLosePlaces;
    /// The camera's width over height from which the workers keep their own places for the loss.
    float wideAspect = 1.2f;
    /// The same for the win; a large value stands them at narrowWinPlaces on every screen.
    float wideWinAspect = 1.2f;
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
    /// Every worker's surfaces drawn at this fraction of their own opacity.
    void SetWorkersAlpha(float alpha);
    /// Fades the workers out over time, so that they are gone when the view that leaves them out
    /// arrives instead of vanishing at once.
    eng::Routine FadeWorkersRoutine(float time);
    /// Stands the workers where the screen's shape wants them for a tableau: at narrowPlaces on a
    /// screen narrower than wideFrom.
    void StageWorkers(const std::vector<eng::Vec3>& narrowPlaces, float wideFrom);
    /// Turns an actor about the vertical to face a point in its parent's space.
    static void Face(Actor* actor, const eng::Vec3& point);

    eng::Ref<eng::Camera> unitCameraRef;
    eng::Ref<fw::SimpleMoveAnimation> cameraMoveAnim;
    // The workers' renderers with the opacity of their own tints.
    std::vector<std::pair<eng::Ref<eng::MeshRenderer>, float>> workerRenderers;
};

}  // namespace game
