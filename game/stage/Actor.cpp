#include "game/stage/Actor.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/ObjectManager.h"
#include "game/stage/ReachingArms.h"
#include "game/stage/Weapon.h"

namespace game {

DALGONA_DEFINE_COMPONENT(Actor)

void Actor::Describe(eng::Fields<Actor>& f) {
    f.Field("bloodEffectTemplate", &Actor::bloodEffectTemplate)
        .Field("bloodEffectPoint", &Actor::bloodEffectPoint)
        .Field("grabDalgonaPoint", &Actor::grabDalgonaPoint)
        .Field("grabbedPieceScale", &Actor::grabbedPieceScale)
        .Field("grabbedPieceAngles", &Actor::grabbedPieceAngles)
        .Field("grabbedPieceOffset", &Actor::grabbedPieceOffset);
}

void Actor::Awake() {
    root = transform();
    animatorRef = gameObject()->GetComponentInChildren<eng::Animator>();
    weaponRef = gameObject()->GetComponentInChildren<Weapon>();
    reachingRef = gameObject()->GetComponentInChildren<ReachingArms>();
    initLocalPos = root->localPosition();
    initLocalRot = root->localRotation();
}

void Actor::ResetRound() {
    // Deactivating drops a pending blood effect; reactivating restarts the animator from its default.
    gameObject()->SetActive(false);
    // An actor authored hidden is only created by the activation below, in its authored pose.
    if (root) {
        root->SetLocalPosition(initLocalPos);
        root->SetLocalRotation(initLocalRot);
    }
    gameObject()->SetActive(true);
    if (Weapon* w = weaponRef.Get()) w->ResetRound();
    SetReaching(true);
    if (eng::GameObject* b = bloodEffectRef.Get()) {
        fw::ObjectManager::Push(b);
        bloodEffectRef.Reset();
    }
}

void Actor::SetTrigger(const char* trigger) {
    if (eng::Animator* a = animatorRef.Get()) a->SetTrigger(trigger);
}

void Actor::SetReaching(bool on) {
    if (ReachingArms* r = reachingRef.Get()) r->SetReaching(on);
}

// The outcome's clips move the arms: the reaching lets go of them.
void Actor::Dance() {
    SetReaching(false);
    SetTrigger("Dance");
}

void Actor::Attack() {
    SetReaching(false);
    SetTrigger("Attack");
    if (Weapon* w = weaponRef.Get()) w->Fire();
}

void Actor::Die() {
    SetReaching(false);
    SetTrigger("Death");
    if (bloodEffectTemplate)
        fw::BehaviourExtensions::DelayExecute(this, 0.2f, eng::Action<>([this] { ShowBloodEffect(); }));
}

void Actor::PrepareEffects() {
    // As many as a first pull would make.
    if (bloodEffectTemplate) fw::ObjectManager::NewTemplate(*bloodEffectTemplate, 2);
    if (eng::Transform* g = grabDalgonaPoint.Get())
        g->gameObject()->ReserveChildren(size_t(g->childCount()) + 1);
}

void Actor::ShowBloodEffect() {
    eng::GameObject* b = fw::ObjectManager::Pull(*bloodEffectTemplate);
    if (!b) return;
    bloodEffectRef = b;
    if (eng::Transform* p = bloodEffectPoint.Get()) {
        b->transform()->SetPosition(p->position());
        b->transform()->SetRotation(p->rotation());
        // Held by the point, keeping that placement, so that a wound the effect leaves goes where
        // the body goes as it falls; the next reset's Push takes it back to the pool.
        b->transform()->SetParent(p, true);
    }
    b->SetActive(true);
}

void Actor::GrabDalgona(eng::Transform* piece) {
    if (!piece) return;
    piece->SetLocalScale(eng::Vec3(grabbedPieceScale));
    if (eng::Transform* g = grabDalgonaPoint.Get()) {
        piece->SetParent(g, true);
        piece->SetLocalRotation(eng::EulerToQuat(grabbedPieceAngles));
    }
    piece->SetLocalPosition(grabbedPieceOffset);
}

}  // namespace game
