#pragma once
#include "game/flow/OneButtonScreen.h"

namespace game {

/// The lose screen: its next button leads back to the title.
class LoseScreen : public OneButtonScreen {
    DALGONA_COMPONENT(LoseScreen, OneButtonScreen)
  public:
    eng::Action<> NextAction;
    eng::Ref<eng::Button> nextButton;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<LoseScreen>& f);
    void Awake() override { Bind(nextButton.Get(), NextAction); }
};

}  // namespace game
