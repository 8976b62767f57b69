/*
 * Ties the start button to StartAction and hides the settings button on the same press; Show
 * brings it back on the next visit.
 */
#include "game/flow/TitleScreen.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace game {
DALGONA_DEFINE_COMPONENT(TitleScreen)

void TitleScreen::Describe(eng::Fields<TitleScreen>& f) {
    f.Field("startButton", &TitleScreen::startButton).Field("settingsButton", &TitleScreen::settingsButton);
}

void TitleScreen::Awake() {
    Bind(startButton.Get(), StartAction);
    if (eng::Button* b = startButton.Get())
        b->onClick.Add(
            [this] {
                // Looked up at the press, so a missing settings object is simply skipped.
                if (eng::GameObject* s = settingsButton.Get()) s->SetActive(false);
            },
            this);
}

void TitleScreen::Show() {
    OneButtonScreen::Show();
    if (eng::GameObject* s = settingsButton.Get()) s->SetActive(true);
}
}  // namespace game
