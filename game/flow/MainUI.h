#pragma once
#include "engine/Routine.h"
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
    /// Prepares the screens' glyphs once the first frame is out.
    void Start() override;
    /// True once the screens are built and cached.
    bool ScreensReady() const { return screensReady; }
    /// Puts every label's glyphs into its font's atlas (with the digits, for a label showing a
    /// number), so that a screen's first appearance in play does not grow an atlas.
    void PrepareGlyphs();

  private:
    eng::Routine PrepareGlyphsRoutine();
    bool screensReady = false;
};

}  // namespace game
