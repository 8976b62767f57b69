#pragma once
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/SceneLoader.h"
#include "engine/anim/Animator.h"
#include "game/stage/ReachingArms.h"
#include "game/stage/Weapon.h"

namespace game {

/// An animated character: back to its start pose, dance, attack, die with a delayed blood effect, and
/// take a candy piece into its hand.
class Actor : public eng::Behaviour {
    DALGONA_COMPONENT(Actor, eng::Behaviour)
  public:
    std::shared_ptr<eng::TemplateAsset> bloodEffectTemplate;
    eng::Ref<eng::Transform> bloodEffectPoint;
    eng::Ref<eng::Transform> grabDalgonaPoint;
    /// The size of a taken candy piece against its size in the candy.
    float grabbedPieceScale = 0.1f;
    /// How a taken candy piece is turned in the hand (Euler degrees against the grab point).
    eng::Vec3 grabbedPieceAngles{0, 0, 0};
    /// Where a taken candy piece's origin sits against the grab point.
    eng::Vec3 grabbedPieceOffset{-0.06f, 0.08f, -0.08f};
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<Actor>& f);

    void Awake() override;
    void ResetRound();
    void Dance();
    void Attack();
    void Die();
    /// Makes the pool of the blood effect now, while a round gets ready, so that a death in play
    /// does not build the effect, and room for the piece the hand may grab.
    void PrepareEffects();
    void GrabDalgona(eng::Transform* piece);

    eng::Animator* animator() const { return animatorRef.Get(); }
    Weapon* weapon() const { return weaponRef.Get(); }
    /// The arms that reach for their targets while no animation of the outcome moves them, or none.
    ReachingArms* reachingArms() const { return reachingRef.Get(); }
    eng::GameObject* bloodEffect() const { return bloodEffectRef.Get(); }

  private:
    void ShowBloodEffect();
    void SetTrigger(const char* trigger);
    /// Hands the arms to the animation (off) or back to their targets (on).
    void SetReaching(bool on);

    eng::Transform* root = nullptr;
    eng::Ref<eng::Animator> animatorRef;
    eng::Ref<Weapon> weaponRef;
    eng::Ref<ReachingArms> reachingRef;
    eng::Vec3 initLocalPos{0};
    eng::Quat initLocalRot{1, 0, 0, 0};
    eng::Ref<eng::GameObject> bloodEffectRef;
};

}  // namespace game
