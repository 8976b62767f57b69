#include "game/flow/MainUI.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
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

void MainUI::Start() {
    StartRoutine(PrepareGlyphsRoutine());
}

eng::Routine MainUI::PrepareGlyphsRoutine() {
    // Not before the first frame, which should show the logo as early as it can; a frame later the
    // rasterising costs the logo screen a few milliseconds instead of a frame of play.
    co_await eng::NextFrame{};
    co_await eng::NextFrame{};
    PrepareGlyphs();
}

void MainUI::PrepareGlyphs() {
    std::vector<eng::Text*> texts;
    gameObject()->GetComponentsInChildren(texts, true);
    for (eng::Text* t : texts) {
        const bool number =
            std::any_of(t->text.begin(), t->text.end(), [](char c) { return std::isdigit(uint8_t(c)); });
        t->PrepareGlyphs(number ? "0123456789.:%+-" : "");
    }
}

}  // namespace game
