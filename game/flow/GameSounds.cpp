/*
 * Turns the events of the round into sounds. Start finds the pricking controller through the scene
 * controller and subscribes one sound to each event; after that the listeners do all the work.
 */
#include "game/flow/GameSounds.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/services/SoundManager.h"
#include "game/flow/MainScene.h"
#include "game/pricking/Dalgona.h"
#include "game/pricking/Focus.h"
#include "game/stage/World.h"

namespace game {

DALGONA_DEFINE_COMPONENT(GameSounds)

void GameSounds::Describe(eng::Fields<GameSounds>& f) {
    f.Field("musicClip", &GameSounds::musicClip)
        .Field("prickClip", &GameSounds::prickClip)
        .Field("crackClip", &GameSounds::crackClip)
        .Field("winClip", &GameSounds::winClip)
        .Field("loseClip", &GameSounds::loseClip)
        .Field("prickInterval", &GameSounds::prickInterval);
}

void GameSounds::Start() {
    // The scene controller caches its world in Awake, so this lookup belongs in Start. Without a
    // controller the music stays off too.
    MainScene* scene = MainScene::Find();
    Focus* focus = scene && scene->world() ? scene->world()->focus.Get() : nullptr;
    if (!focus) {
        eng::Log::Warning("GameSounds: no round to listen to. (" + name() + ")");
        return;
    }
    focus->ProgressAction.Add(
        [this](float) {
            const double now = eng::Time::unscaledTimeAsDouble();
            // A skipped tap leaves lastPrick alone, so a steady trace keeps ticking: at 0.06 s, a
            // prick at 1.00 sounds, 1.03 is dropped and 1.07 sounds. The initial -1 lets the first
            // one through.
            if (lastPrick >= 0 && now - lastPrick < prickInterval) return;
            lastPrick = now;
            fw::SoundManager::PlayOneShot(prickClip);
        },
        this);
    focus->WinAction.Add([this] { fw::SoundManager::PlayOneShot(winClip); }, this);
    focus->LoseAction.Add([this] { fw::SoundManager::PlayOneShot(loseClip); }, this);
    if (Dalgona* candy = focus->dalgona.Get())
        candy->ShatterAction.Add([this](int) { fw::SoundManager::PlayOneShot(crackClip); }, this);
    fw::SoundManager::PlayLoop(musicClip);
}

}  // namespace game
