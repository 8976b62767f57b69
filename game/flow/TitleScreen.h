#pragma once
#include "game/flow/OneButtonScreen.h"

namespace game {

/// The title screen: its start button begins a round. The settings button goes away with the press,
/// so that settings cannot open over the flight to the table and the play screen behind it.
class TitleScreen : public OneButtonScreen {
    DALGONA_COMPONENT(TitleScreen, OneButtonScreen)
  public:
    eng::Action<> StartAction;
    eng::Ref<eng::Button> startButton;
    eng::Ref<eng::GameObject> settingsButton;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<TitleScreen>& f);
    void Awake() override;
    /// Shows the title with its settings button.
    void Show() override;
};

}  // namespace game
