#pragma once
#include "game/flow/OneButtonScreen.h"

namespace game {

/// The title screen: its start button begins a round.
class TitleScreen : public OneButtonScreen {
    DALGONA_COMPONENT(TitleScreen, OneButtonScreen)
  public:
    eng::Action<> StartAction;
    eng::Ref<eng::Button> startButton;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<TitleScreen>& f);
    void Awake() override { Bind(startButton.Get(), StartAction); }
};

}  // namespace game
