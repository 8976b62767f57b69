/*
 * Awake subscribes OnWin to the scene controller's stored-level action; each stored level is
 * turned into a win count, checked by ShouldOffer against the saved flags, and may schedule the
 * rating dialog.
 */
#include "game/flow/RateAppOffer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/services/AccessManager.h"
#include "framework/ui/CommonUI.h"
#include "game/flow/MainScene.h"

namespace game {

DALGONA_DEFINE_COMPONENT(RateAppOffer)

void RateAppOffer::Describe(eng::Fields<RateAppOffer>& f) {
    f.Field("minWins", &RateAppOffer::minWins).Field("delay", &RateAppOffer::delay);
}

bool RateAppOffer::ShouldOffer(bool rated, bool offeredToday, int wins, int minWins) {
    return !rated && !offeredToday && wins >= minWins;
}

void RateAppOffer::Awake() {
    MainScene* scene = GetComponent<MainScene>();
    if (!scene) {
        eng::Log::Warning("RateAppOffer: no scene controller on this object. (MainScene)");
        return;
    }
    scene->LevelStoredAction.Add([this](int level) { OnWin(level); }, this);
}

void RateAppOffer::OnWin(int storedLevel) {
    // The level starts at 1 and goes up by one a win.
    const int wins = storedLevel - 1;
    // With the default minWins of 3, stored level 3 means 2 wins and no offer, while level 4 means
    // 3 wins and passes.
    if (!ShouldOffer(fw::AccessManager::RateApp(), fw::AccessManager::TodayRateApp(), wins, minWins)) return;
    // Set before the delay starts, not when the dialog opens, so another win in between does not
    // schedule a second one.
    fw::AccessManager::SetTodayRateApp(true);
    fw::BehaviourExtensions::DelayExecute(this, delay,
                                          eng::Action<>([] { fw::CommonUI::ShowRateAppScreen(); }));
}

}  // namespace game
