#include "game/flow/OneButtonScreen.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

DALGONA_DEFINE_COMPONENT(OneButtonScreen)

void OneButtonScreen::Show() {
    gameObject()->SetActive(true);
}

void OneButtonScreen::Bind(eng::Button* button, eng::Action<>& action) {
    if (!button) {
        eng::Log::Warning("Screen: its button is not set. (" + name() + ")");
        return;
    }
    button->onClick.Add([&action] { action.Invoke(); }, this);
}

}  // namespace game
