#include "framework/ui/LogoScreen.h"

#include "engine/GameObject.h"
#include "framework/scene/TimeExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(LogoScreen)

bool LogoScreen::Active() {
    LogoScreen* l = instance.Get();
    return l && l->gameObject()->activeInHierarchy();
}

void LogoScreen::Awake() {
    if (LogoScreen* other = instance.Get(); other && other != this) {
        gameObject()->SetActive(false);
        return;
    }
    instance = this;
}

void LogoScreen::Start() {
    if (instance.Get() != this) return;
    StartRoutine(ShowRoutine());
}

eng::Routine LogoScreen::ShowRoutine() {
    co_await TimeExtensions::WaitForSecondsRealtime(showTime);
    // Deactivating stops this routine only at its next wait, so the callback below still runs.
    gameObject()->SetActive(false);
    DeactivateAction.Invoke();
}

}  // namespace fw
