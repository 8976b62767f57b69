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
    eng::Ref<TitleScreen> titleScreen;
    eng::Ref<PlayScreen> playScreen;
    eng::Ref<WinScreen> winScreen;
    eng::Ref<LoseScreen> loseScreen;
    void Start() override;
};

}  // namespace game
