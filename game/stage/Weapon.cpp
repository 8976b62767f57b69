/*
 * Passes a weapon's fire and round reset on to its particle effect; without an effect set, both
 * calls do nothing.
 */
#include "game/stage/Weapon.h"

#include "engine/render/ParticleSystem.h"

namespace game {

DALGONA_DEFINE_COMPONENT(Weapon)

void Weapon::Describe(eng::Fields<Weapon>& f) {
    f.Field("fireEffect", &Weapon::fireEffect);
}

void Weapon::ResetRound() {
    if (eng::ParticleSystem* p = fireEffect.Get()) {
        p->Stop();
        p->Clear();
    }
}

void Weapon::Fire() {
    if (eng::ParticleSystem* p = fireEffect.Get()) p->Play();
}

}  // namespace game
