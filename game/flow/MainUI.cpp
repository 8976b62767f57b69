#include "game/flow/MainUI.h"

#include "game/flow/LoseScreen.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/TitleScreen.h"
#include "game/flow/WinScreen.h"

namespace game {

DALGONA_DEFINE_COMPONENT(MainUI)

void MainUI::Awake() {
    BaseUI::Awake();
    titleScreen = GetScreen<TitleScreen>();
    playScreen = GetScreen<PlayScreen>();
    winScreen = GetScreen<WinScreen>();
    loseScreen = GetScreen<LoseScreen>();
    screensReady = true;
}

}  // namespace game
