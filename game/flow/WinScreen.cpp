/*
 * Holds a pair of levels that Show reads once to run the level label, so SetLevels has to come
 * before Show.
 */
#include "game/flow/WinScreen.h"

#include "engine/ui/Button.h"
#include "framework/ui/UINumberAnimation.h"

namespace game {
DALGONA_DEFINE_COMPONENT(WinScreen)

void WinScreen::Describe(eng::Fields<WinScreen>& f) {
    f.Field("nextButton", &WinScreen::nextButton).Field("levelCount", &WinScreen::levelCount);
}

void WinScreen::SetLevels(int played, int reached) {
    playedLevel = played;
    reachedLevel = reached;
}

void WinScreen::Show() {
    OneButtonScreen::Show();
    if (fw::UINumberAnimation* n = levelCount.Get()) {
        // After SetLevels(4, 5) the label begins at 4 and counts to 5.
        n->Init(playedLevel, "LEVEL ");
        n->StartAnimation(reachedLevel);
    }
}
}  // namespace game
