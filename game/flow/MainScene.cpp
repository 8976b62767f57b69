/*
 * Drives the round from title to result and back. Init connects the screens and the pricking
 * controller through their actions, and from then on each step runs as a reaction: the title's
 * button leads to ReadyToStart, the stage calls back into StartPlay, the controller reports Win or
 * Lose, and the result screen's button leads to BackToTitle. The level lives in the preference
 * store; the member is a copy read at each reset.
 */
#include "game/flow/MainScene.h"

#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/services/IoGameManager.h"
#include "game/flow/LoseScreen.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/TitleScreen.h"
#include "game/flow/WinScreen.h"
#include "game/pricking/Focus.h"
#include "game/pricking/RoundTimeline.h"
#include "game/stage/World.h"

namespace game {

DALGONA_DEFINE_COMPONENT(MainScene)

using fw::BehaviourExtensions;

MainScene* MainScene::Find() {
    // Searches inactive objects too, and returns the first match in root order.
    for (auto& r : eng::World::Current().Roots())
        if (auto* s = r->GetComponentInChildren<MainScene>(true)) return s;
    return nullptr;
}

World* MainScene::world() const {
    return worldRef.Get();
}
MainUI* MainScene::mainUI() const {
    return mainUIRef.Get();
}

void MainScene::Awake() {
    worldRef = gameObject()->GetComponentInChildren<World>();
    mainUIRef = gameObject()->GetComponentInChildren<MainUI>();
    if (!worldRef || !mainUIRef)
        eng::Log::Error("MainScene: the stage and the game UI must sit below the scene controller");
}

// The UI root below caches its screens in its Awake, which ran before any Start of the scene.
void MainScene::Start() {
    Init();
}

void MainScene::Init() {
    World* w = worldRef.TryGet();
    MainUI* ui = mainUIRef.TryGet();
    ENG_FAIL_IF(ui && !ui->ScreensReady(), "MainScene: the UI root has not built its screens");
    // Everything below uses these references without checking them again.
    ENG_FAIL_IF(
        !w || !ui || !w->focus || !ui->titleScreen || !ui->playScreen || !ui->winScreen || !ui->loseScreen,
        "MainScene: the stage, its pricking controller or a screen is missing");
    Focus* focus = w->focus.Get();
    ui->titleScreen->StartAction.Add([this] { ReadyToStart(); }, this);
    ui->playScreen->SelectShapeAction.Add([focus](int shape) { focus->SelectShape(shape); }, focus);
    // Finishing does not decide the outcome here: Win and Lose run only when the controller raises
    // its own actions.
    ui->playScreen->FinishAction.Add([focus] { focus->Finish(); }, focus);
    PlayScreen* play = ui->playScreen.Get();
    focus->PrickStartAction.Add([play] { play->StartTimer(); }, play);
    focus->FirstPrickAction.Add([play] { play->ShowFinishButton(); }, play);
    focus->ProgressAction.Add([play](float v) { play->SetProgress(v); }, play);
    focus->LiftAction.Add([w] { w->LiftPieces(); }, w);
    focus->WinAction.Add([this] { Win(); }, this);
    focus->LoseAction.Add([this] { Lose(); }, this);
    ui->winScreen->NextAction.Add([this] { BackToTitle(); }, this);
    ui->loseScreen->NextAction.Add([this] { BackToTitle(); }, this);
    // Reset comes after the wiring and before the title is shown, so the first round starts from
    // the same state as later ones.
    ResetRound();
    ui->titleScreen->Show();
}

void MainScene::ResetRound() {
    worldRef->ResetRound();
    mainUIRef->Init();
    // A store without the key starts at level 1. After a win this picks up the number Win stored;
    // after a loss it reads the same level again.
    level = eng::PlayerPrefs::GetInt(kLevelKey, 1);
    mainUIRef->playScreen->ResetRound(level);
}

void MainScene::ReadyToStart() {
    // The win screen's opponents compare country names and are drawn from name lists kept in the
    // preferences: the collator loads and the lists are read now, not in the win.
    eng::Culture::Prepare();
    if (fw::IoGameManager::Instance()) {
        fw::IoGameManager::UnusedNameMake();
        fw::IoGameManager::UnusedNameGenerated();
    }
    // The title stays up until the stage calls back, since StartPlay is what hides it.
    worldRef->ReadyToStart(eng::Action<>([this] { StartPlay(); }));
}

void MainScene::StartPlay() {
    mainUIRef->titleScreen->Hide();
    mainUIRef->playScreen->Show();
    worldRef->StartPlay();
}

void MainScene::Win() {
    worldRef->Win();
    mainUIRef->playScreen->Hide();
    BehaviourExtensions::DelayExecute(this, RoundTimeline::kWinScreenDelay,
                                      eng::Action<>([this] { ShowWinScreen(); }));
    // The level is stored at the win itself, not after the delay. The member keeps the old number
    // until ResetRound, so the win screen can be given both.
    const int next = eng::PlayerPrefs::NextCount(level);
    eng::PlayerPrefs::SetInt(kLevelKey, next);
    mainUIRef->winScreen->ShowCovered(worldRef->focus->Progress());
    mainUIRef->winScreen->SetLevels(level, next);
    // BeatenOpponents draws its names on this call.
    LevelStoredAction.Invoke(next);
}

void MainScene::Lose() {
    worldRef->Lose();
    // The covered part is written now, while the screen itself follows after the delay.
    mainUIRef->loseScreen->ShowCovered(worldRef->focus->Progress());
    mainUIRef->playScreen->Hide();
    BehaviourExtensions::DelayExecute(this, RoundTimeline::kLoseScreenDelay,
                                      eng::Action<>([this] { ShowLoseScreen(); }));
}

void MainScene::ShowWinScreen() {
    worldRef->ShowResult(true);
    mainUIRef->winScreen->Show();
}
void MainScene::ShowLoseScreen() {
    worldRef->ShowResult(false);
    mainUIRef->loseScreen->Show();
}

void MainScene::BackToTitle() {
    ResetRound();
    mainUIRef->titleScreen->Show();
}

}  // namespace game
