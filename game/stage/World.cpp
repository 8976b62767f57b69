/*
 * Plays the 3D side of a round: each public step picks a named view on the camera rig or poses and
 * triggers the player and workers. ResetRound sets the start, ReadyToStart flies in, StartPlay
 * hands over to play, and Win or Lose stages the tableau that ShowResult glides on from. The steps
 * share the workers' opacity, which the flight fades out and the reset or a tableau restores.
 */
#include "game/stage/World.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/ChasingCameraUnit.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "game/pricking/Dalgona.h"
#include "game/pricking/Focus.h"
#include "game/pricking/RoundTimeline.h"
#include "game/stage/Actor.h"
#include "game/stage/TransformCloner.h"

namespace game {

DALGONA_DEFINE_COMPONENT(World)

using fw::BehaviourExtensions;

void World::Describe(eng::Fields<World>& f) {
    f.Field("cameraUnit", &World::cameraUnit)
        .Field("victoryEffect", &World::victoryEffect)
        .Field("focus", &World::focus)
        .Field("player", &World::player)
        .Field("playerFocusStates", &World::playerFocusStates)
        .Field("workers", &World::workers)
        .Field("focusPoint", &World::focusPoint)
        .Field("narrowWinPlaces", &World::narrowWinPlaces)
        .Field("narrowLosePlaces", &World::narrowLosePlaces)
        .Field("wideAspect", &World::wideAspect)
        .Field("wideWinAspect", &World::wideWinAspect);
}

// Stores each worker renderer's own opacity before a fade can change it.
void World::Awake() {
    if (fw::ChasingCameraUnit* u = cameraUnit.Get()) {
        unitCameraRef = u->gameObject()->GetComponentInChildren<eng::Camera>();
        cameraMoveAnim = u->GetComponent<fw::SimpleMoveAnimation>();
    }
    workerRenderers.clear();
    std::vector<eng::MeshRenderer*> found;
    for (auto& w : workers)
        if (Actor* a = w.Get()) {
            found.clear();
            a->gameObject()->GetComponentsInChildren(found, true);
            for (eng::MeshRenderer* r : found) workerRenderers.emplace_back(r, r->tint.w);
        }
}

// Scales the stored opacity and not the current tint, so calls don't add up: 0.8 becomes 0.4 at
// alpha 0.5 and 0.8 again at alpha 1.
void World::SetWorkersAlpha(float alpha) {
    for (auto& [renderer, own] : workerRenderers)
        if (eng::MeshRenderer* r = renderer.Get()) r->tint.w = own * alpha;
}

// Half a second into a time of 2 the opacity is 0.75. A time of zero skips the loop, and with it
// the division, and hides the workers at once.
eng::Routine World::FadeWorkersRoutine(float time) {
    for (float t = 0; t < time; t += eng::Time::deltaTime()) {
        SetWorkersAlpha(1 - t / time);
        co_await eng::NextFrame{};
    }
    SetWorkersAlpha(0);
}

// Without a focusPoint the flight aims at the same view and place that StartPlay sets.
std::optional<eng::Vec3> World::FlightEnd() const {
    if (eng::Transform* fp = focusPoint.Get()) return fp->position();
    fw::ChasingCameraUnit* u = cameraUnit.Get();
    Focus* f = focus.Get();
    if (!u || !f) return std::nullopt;
    return u->CameraPositionFor("Focus", f->transform()->position());
}

Actor* World::Worker(size_t i) const {
    return i < workers.size() ? workers[i].Get() : nullptr;
}

// Opacity is restored before the early return, so wide screens get it too. With a wideFrom of 1.2,
// an aspect of 0.56 moves the workers and 1.2 leaves them in place.
void World::StageWorkers(const std::vector<eng::Vec3>& narrowPlaces, float wideFrom) {
    // Back from the straight-down view, which faded them out.
    SetWorkersAlpha(1);
    fw::ChasingCameraUnit* u = cameraUnit.Get();
    Actor* p = player.Get();
    if (!u || !p || u->Aspect() >= wideFrom) return;
    for (size_t i = 0; i < narrowPlaces.size(); ++i)
        if (Actor* w = Worker(i)) {
            w->transform()->SetLocalPosition(narrowPlaces[i]);
            Face(w, p->transform()->localPosition());
        }
}

// The heading comes from the x and z offset alone: along +z is 0 degrees, along +x 90. Positions
// are local, so actor and point must share a parent space. A point straight above or below gives
// no heading, and the turn is kept.
void World::Face(Actor* actor, const eng::Vec3& point) {
    const eng::Vec3 to = point - actor->transform()->localPosition();
    if (to.x == 0 && to.z == 0) return;
    actor->transform()->SetLocalEulerAngles({0, glm::degrees(std::atan2(to.x, to.z)), 0});
}

void World::ResetRound() {
    // Must come first: a fade still running would lower the opacity again after the next line
    // restores it.
    StopAllRoutines();
    SetWorkersAlpha(1);
    if (fw::ChasingCameraUnit* u = cameraUnit.Get()) {
        u->transform()->SetPosition(eng::Vec3(0));
        u->ChangeValue(std::string("Init"));
    }
    if (Focus* f = focus.Get()) f->ResetRound();
    if (Actor* p = player.Get()) p->ResetRound();
    if (Actor* w = Worker(0)) w->ResetRound();
    if (Actor* w = Worker(1)) w->ResetRound();
    if (eng::GameObject* v = victoryEffect.Get()) v->SetActive(false);
}

// Runs two motions side by side: the move carries the rig to FlightEnd, while a delayed glide
// changes the view for the last part.
void World::ReadyToStart(eng::Action<> endAction) {
    if (Actor* p = player.Get()) p->PrepareEffects();
    // A won round's hands take the outer pieces.
    if (Focus* f = focus.Get())
        for (eng::Transform* hand : {f->leftHand.Get(), f->rightHand.Get()})
            if (hand) hand->gameObject()->ReserveChildren(size_t(hand->childCount()) + 1);
    // The victory effect's particles, first shown in a win.
    if (eng::GameObject* v = victoryEffect.Get()) {
        std::vector<eng::ParticleSystem*> systems;
        v->GetComponentsInChildren(systems, true);
        for (eng::ParticleSystem* ps : systems) ps->Prepare();
    }
    fw::ChasingCameraUnit* u = cameraUnit.Get();
    fw::SimpleMoveAnimation* move = cameraMoveAnim.Get();
    if (!u || !move) {
        // Without the rig's flight the round can still be played from where the camera is.
        eng::Log::Error("World: the camera rig with its move animation is not set; no flight. (" + name() +
                        ")");
        endAction.Invoke();
        return;
    }
    // DeltaPos is measured from the rig, so the rig goes to the camera's place first: from (0, 5,
    // 10) to an end of (0, 3, 0) it is (0, -2, -10). With no end it keeps its set value.
    u->SetHeight(0);
    u->SetLength(0);
    if (eng::Camera* c = unitCameraRef.Get()) u->transform()->SetPosition(c->transform()->position());
    if (std::optional<eng::Vec3> end = FlightEnd()) move->DeltaPos = *end - u->transform()->position();
    const float T = move->AnimTime;
    // The glide fills what is left of the move: with T 3 and a fraction of 0.6 it starts at 1.8
    // and takes 1.2.
    const float glideAt = T * RoundTimeline::kReadyToFocusFraction;
    const float remainAnimTime = T - glideAt;
    BehaviourExtensions::DelayExecute(this, glideAt, eng::Action<>([this, remainAnimTime] {
                                          if (fw::ChasingCameraUnit* unit = cameraUnit.Get())
                                              unit->ChangeValueWithAnim(std::string("ReadyToFocus"),
                                                                        remainAnimTime);
                                          // The straight-down view leaves the workers out: they fade
                                          // on the way down instead of vanishing as it arrives.
                                          StartRoutine(FadeWorkersRoutine(remainAnimTime));
                                          // Off before the pose is applied, or the animator would
                                          // write over the bones; StartPlay turns it on again.
                                          if (Actor* p = player.Get())
                                              if (eng::Animator* a = p->animator()) a->SetEnabled(false);
                                          if (TransformCloner* pose = playerFocusStates.Get())
                                              pose->ApplyPose();
                                      }));
    move->StartAnimation(false, eng::Action<>([endAction] { endAction.Invoke(); }));
}

// Cuts to the view without a glide; the animator then takes the bones back from the flight's pose.
void World::StartPlay() {
    if (fw::ChasingCameraUnit* u = cameraUnit.Get()) {
        if (Focus* f = focus.Get()) u->transform()->SetPosition(f->transform()->position());
        u->ChangeValue(std::string("Focus"));
    }
    if (Actor* p = player.Get())
        if (eng::Animator* a = p->animator()) a->SetEnabled(true);
}

void World::LiftPieces() {
    if (fw::ChasingCameraUnit* u = cameraUnit.Get())
        u->ChangeValueWithAnim(std::string("Lift"), RoundTimeline::kLiftViewTime);
}

// The rig returns from the pricking controller to the origin before the view is set.
void World::Win() {
    if (fw::ChasingCameraUnit* u = cameraUnit.Get()) {
        u->transform()->SetPosition(eng::Vec3(0));
        u->ChangeValue(std::string("Win"));
    }
    if (Actor* p = player.Get()) {
        p->Dance();
        if (Focus* f = focus.Get())
            if (Dalgona* d = f->dalgona.Get()) {
                // The hands let go of the outer pieces to hold up the shape.
                d->LayOuterPiecesDown();
                p->GrabDalgona(d->shapePiece());
            }
    }
    StageWorkers(narrowWinPlaces, wideWinAspect);
    if (Actor* w = Worker(0)) w->Dance();
    if (Actor* w = Worker(1)) w->Dance();
    if (eng::GameObject* v = victoryEffect.Get()) v->SetActive(true);
}

void World::Lose() {
    if (fw::ChasingCameraUnit* u = cameraUnit.Get()) {
        u->transform()->SetPosition(eng::Vec3(0));
        u->ChangeValue(std::string("Lose"));
    }
    // Staging may move the workers, so it precedes the turn below, which is worked out from where
    // they stand.
    StageWorkers(narrowLosePlaces, wideAspect);
    // The attacker and the player turn to each other.
    if (Actor* w = Worker(1)) {
        if (Actor* p = player.Get()) {
            Face(p, w->transform()->localPosition());
            Face(w, p->transform()->localPosition());
        }
        w->Attack();
    }
    // Counted from the start of the loss, with or without a second worker to attack.
    BehaviourExtensions::DelayExecute(this, RoundTimeline::kKillPlayerDelay,
                                      eng::Action<>([this] { KillPlayer(); }));
}

// Glides on from the view Win or Lose has set, so won must match the tableau on stage.
void World::ShowResult(bool won) {
    if (fw::ChasingCameraUnit* u = cameraUnit.Get())
        u->ChangeValueWithAnim(std::string(won ? "WinResult" : "LoseResult"), RoundTimeline::kResultViewTime);
}

void World::KillPlayer() {
    if (Actor* p = player.Get()) p->Die();
}

}  // namespace game
