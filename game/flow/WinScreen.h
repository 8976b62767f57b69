#pragma once
#include "game/flow/OneButtonScreen.h"

namespace game {

/// The win screen: its next button leads back to the title.
class WinScreen : public OneButtonScreen {
    DALGONA_COMPONENT(WinScreen, OneButtonScreen)
  public:
    eng::Action<> NextAction;
    eng::Ref<eng::Button> nextButton;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<WinScreen>& f);
    void Awake() override { Bind(nextButton.Get(), NextAction); }
};

}  // namespace game
