/*
 * Shows a splash for a set time and then reports that it is gone. Awake claims the single service
 * slot, Start launches the timer for the holder of that slot, and OnDestroy gives the slot back.
 */
#include "framework/ui/LogoScreen.h"

#include "engine/GameObject.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "framework/scene/TimeExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(LogoScreen)

LogoScreen* LogoScreen::Instance() {
    return eng::ServiceRegistry::Live<LogoScreen>();
}

bool LogoScreen::Active() {
    LogoScreen* l = Instance();
    return l && l->gameObject()->activeInHierarchy();
}

void LogoScreen::Awake() {
    if (!gameObject()->world()->Services().Claim(this)) gameObject()->SetActive(false);
}

void LogoScreen::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

void LogoScreen::Start() {
    // An object that does not hold the slot must not run a second timer.
    if (Instance() != this) return;
    StartRoutine(ShowRoutine());
}

eng::Routine LogoScreen::ShowRoutine() {
    co_await TimeExtensions::WaitForSecondsRealtime(showTime);
    // Deactivating stops this routine only at its next wait, so the callback below still runs.
    gameObject()->SetActive(false);
    // Listeners run after the object is inactive, so Active() already returns false for them.
    DeactivateAction.Invoke();
}

}  // namespace fw
