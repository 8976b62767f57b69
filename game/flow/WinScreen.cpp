#include "game/flow/WinScreen.h"

#include "engine/ui/Button.h"

namespace game {
DALGONA_DEFINE_COMPONENT(WinScreen)

void WinScreen::Describe(eng::Fields<WinScreen>& f) {
    f.Field("nextButton", &WinScreen::nextButton);
}
}  // namespace game
