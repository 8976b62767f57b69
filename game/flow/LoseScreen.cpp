/*
 * Exposes the lose screen's button to the scene data.
 */
#include "game/flow/LoseScreen.h"

#include "engine/ui/Button.h"

namespace game {
DALGONA_DEFINE_COMPONENT(LoseScreen)

void LoseScreen::Describe(eng::Fields<LoseScreen>& f) {
    f.Field("nextButton", &LoseScreen::nextButton);
}
}  // namespace game
