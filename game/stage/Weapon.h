#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace eng {
class ParticleSystem;
}

namespace game {

/// A guard's weapon with a fire effect that every reset clears.
class Weapon : public eng::Behaviour {
    DALGONA_COMPONENT(Weapon, eng::Behaviour)
  public:
    eng::Ref<eng::ParticleSystem> fireEffect;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<Weapon>& f);
    /// Stops the fire effect emitting and clears its live particles.
    void ResetRound();
    /// Starts the fire effect (the attack clip's moment to fire).
    void Fire();
};

}  // namespace game
