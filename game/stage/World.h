#pragma once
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
    eng::Ref<eng::Transform> focusPoint;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<World>& f);

    void Awake() override;
    void ResetRound();
    /// Flies the camera to the candy; endAction runs when it has arrived.
    void ReadyToStart(eng::Action<> endAction);
    void StartPlay();
    void Win();
    void Lose();

    eng::Camera* unitCamera() const { return unitCameraRef.Get(); }

private:
    void KillPlayer();
    Actor* Worker(size_t i) const;

    eng::Ref<eng::Camera> unitCameraRef;
    eng::Ref<fw::SimpleMoveAnimation> cameraMoveAnim;
};

}  // namespace game
