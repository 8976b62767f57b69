/*
 * Holds the application-wide pause, back-key and logo-end handling behind static calls that look
 * up the live manager. Awake claims the service slot, marks the object to survive scene loads and
 * links to the dialog layer among its children. From then on Update passes the back key to that
 * layer first and to subscribers second, and the logo's deactivation restores sound before it
 * notifies subscribers. Static calls made without a manager do nothing lasting: they return a
 * neutral value, log, or both.
 */
#include "framework/services/GameManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ServiceRegistry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/LogoScreen.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(GameManager)

GameManager* GameManager::Instance() {
    return eng::ServiceRegistry::Live<GameManager>();
}

bool GameManager::Pause() {
    GameManager* m = Instance();
    return m && m->pause;
}

// Flag and time scale change together; without a manager neither does, and the call is logged.
void GameManager::SetPause(bool value) {
    GameManager* m = eng::ServiceRegistry::Need<GameManager>("GameManager.SetPause");
    if (!m) return;
    m->pause = value;
    eng::Time::SetTimeScale(value ? 0.0f : 1.0f);
}

// The member pointer picks which action to return, so both public accessors share one lookup.
// Callers always get a usable reference and need no null check.
eng::Action<>& GameManager::LiveAction(eng::Action<> GameManager::*action, const char* operation) {
    if (GameManager* m = eng::ServiceRegistry::Need<GameManager>(operation)) return m->*action;
    // Nothing raises this one; emptied each time so that what was added to it is let go.
    static eng::Action<> detached;
    detached.Clear();
    return detached;
}

eng::Action<>& GameManager::EndLogoScreenAction() {
    return LiveAction(&GameManager::endLogoScreenAction, "GameManager.EndLogoScreenAction");
}

eng::Action<>& GameManager::BackButtonAction() {
    return LiveAction(&GameManager::backButtonAction, "GameManager.BackButtonAction");
}

eng::RoutineHandle GameManager::StartStaticRoutine(eng::Routine routine) {
    GameManager* m = Instance();
    if (!m) {
        eng::Log::Error("GameManager: no manager to run the routine on. (StartStaticRoutine)");
        // The routine is dropped and the caller gets an empty handle.
        return {};
    }
    return m->StartRoutine(std::move(routine));
}

void GameManager::QuitApplication() {
    eng::Application::Quit();
}

void GameManager::Awake() {
    if (!gameObject()->world()->Services().Claim(this)) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->dontDestroyOnLoad = true;
    eng::Application::runInBackground = false;
    commonUIRef = gameObject()->GetComponentInChildren<CommonUI>(true);
    if (CommonUI* ui = commonUIRef.Get()) {
        if (LogoScreen* logo = ui->logoScreen.Get())
            logo->DeactivateAction.Add([this] { EndLogoScreen(); }, this);
        else
            eng::Log::Warning("GameManager: the dialog layer has no logo screen. (logoScreen)");
    } else {
        eng::Log::Warning("GameManager: no dialog layer among the children. (CommonUI)");
    }
    // The app never holds a quit back: the platform or QuitApplication decides.
    static const bool registered = [] {
        // The static initialiser runs once per process, so a later manager does not install the
        // handler again.
        eng::Application::wantsToQuit = [] { return true; };
        return true;
    }();
    (void)registered;
}

void GameManager::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

void GameManager::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) OnClickBackButton();
}

void GameManager::OnClickBackButton() {
    CommonUI* ui = commonUIRef.Get();
    // A true result means a dialog used the key, and subscribers must not act on it too.
    if (ui && ui->OnClickBackButton()) return;
    backButtonAction.Invoke();
}

CommonUI* GameManager::commonUI() const {
    return commonUIRef.Get();
}

void GameManager::EndLogoScreen() {
    // Must come before the action, so that subscribers which play sound find the restored state.
    SoundManager::RestoreSoundState();
    endLogoScreenAction.Invoke();
}

}  // namespace fw
