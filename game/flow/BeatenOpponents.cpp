/*
 * Fills the win screen's list of opponents with random names and flags. It waits for the scene
 * controller's LevelStoredAction, which is raised on a win, and rewrites the same labels and
 * images each time.
 */
#include "game/flow/BeatenOpponents.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/services/IoGameManager.h"
#include "game/flow/MainScene.h"

namespace game {

DALGONA_DEFINE_COMPONENT(BeatenOpponents)

void BeatenOpponents::Describe(eng::Fields<BeatenOpponents>& f) {
    f.Field("headline", &BeatenOpponents::headline)
        .Field("flags", &BeatenOpponents::flags)
        .Field("names", &BeatenOpponents::names);
}

void BeatenOpponents::Awake() {
    if (MainScene* scene = MainScene::Find()) scene->LevelStoredAction.Add([this](int) { Draw(); }, this);
}

void BeatenOpponents::Draw() {
    // The number of name labels set in the scene is the number of opponents claimed.
    if (eng::Text* h = headline.Get()) h->text = "You beat " + std::to_string(names.size()) + " players";
    for (size_t i = 0; i < names.size(); ++i) {
        // The device's own country is empty when its locale names no region: draw again, a few times.
        std::string country;
        for (int tries = 0; tries < 4 && country.empty(); ++tries)
            country = fw::IoGameManager::GetRandomCountryName();
        if (eng::Text* t = names[i].Get()) t->text = fw::IoGameManager::GetRandomName();
        // The flag list may be shorter than the name list; the remaining opponents then get a name
        // only.
        if (i >= flags.size()) continue;
        if (eng::Image* flag = flags[i].Get()) {
            flag->sprite = fw::IoGameManager::GetCountryFlag(country);
            // An image without a sprite is switched off, and on again when a later draw finds a
            // flag.
            flag->SetEnabled(bool(flag->sprite));
        }
    }
}

}  // namespace game
