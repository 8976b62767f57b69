#pragma once
#include "framework/ui/BaseUI.h"

namespace game {

class TitleScreen;
class PlayScreen;
class WinScreen;
class LoseScreen;

/// The game's UI root with its four screens, cached on its first frame.
class MainUI : public fw::BaseUI {
    DALGONA_COMPONENT(MainUI, fw::BaseUI)
public:
    TitleScreen* titleScreen = nullptr;
    PlayScreen* playScreen = nullptr;
    WinScreen* winScreen = nullptr;
    LoseScreen* loseScreen = nullptr;
    void Start() override;
};

}  // namespace game
