#include "game/flow/TitleScreen.h"

#include "engine/ui/Button.h"

namespace game {
DALGONA_DEFINE_COMPONENT(TitleScreen)

void TitleScreen::Describe(eng::Fields<TitleScreen>& f) {
    f.Field("startButton", &TitleScreen::startButton);
}
}  // namespace game
