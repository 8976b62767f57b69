#include "framework/services/GameManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/LogoScreen.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(GameManager)

void GameManager::SetPause(bool value) {
    pause = value;
    eng::Time::SetTimeScale(value ? 0.0f : 1.0f);
}

eng::RoutineHandle GameManager::StartStaticRoutine(eng::Routine routine) {
    GameManager* m = instance.Get();
    if (!m) {
        eng::Log::Error("GameManager: no manager to run the routine on. (StartStaticRoutine)");
        return {};
    }
    return m->StartRoutine(std::move(routine));
}

void GameManager::QuitApplication() {
    eng::Application::Quit();
}

void GameManager::Awake() {
    if (GameManager* other = instance.Get(); other && other != this) {
        gameObject()->SetActive(false);
        return;
    }
    instance = this;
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
        eng::Application::wantsToQuit = [] { return true; };
        return true;
    }();
    (void)registered;
}

void GameManager::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) OnClickBackButton();
}

void GameManager::OnClickBackButton() {
    CommonUI* ui = commonUIRef.Get();
    if (ui && ui->OnClickBackButton()) return;
    BackButtonAction.Invoke();
}

CommonUI* GameManager::commonUI() const {
    return commonUIRef.Get();
}

void GameManager::EndLogoScreen() {
    SoundManager::RestoreSoundState();
    EndLogoScreenAction.Invoke();
}

}  // namespace fw
