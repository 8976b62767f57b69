#pragma once
#include "framework/ui/BaseUI.h"

namespace game {

class TitleScreen;
class PlayScreen;
class WinScreen;
class LoseScreen;

/// The game's UI root with its four screens, cached as soon as the root has built them (in its
/// Awake, so before any Start of the scene: the scene controller wires them in its own Start).
class MainUI : public fw::BaseUI {
    DALGONA_COMPONENT(MainUI, fw::BaseUI)
  public:
    eng::Ref<TitleScreen> titleScreen;
    eng::Ref<PlayScreen> playScreen;
    eng::Ref<WinScreen> winScreen;
    eng::Ref<LoseScreen> loseScreen;
    void Awake() override;
    /// True once the screens are built and cached.
    bool ScreensReady() const { return screensReady; }

  private:
    bool screensReady = false;
};

}  // namespace game
