#pragma once
#include "game/flow/OneButtonScreen.h"

namespace fw {
class UINumberAnimation;
}

namespace game {

/// The win screen: its next button leads back to the title; it counts the level up to the new one as
/// it shows.
class WinScreen : public OneButtonScreen {
    DALGONA_COMPONENT(WinScreen, OneButtonScreen)
  public:
    eng::Action<> NextAction;
    eng::Ref<eng::Button> nextButton;
    /// The level label, counted from the level played to the new one.
    eng::Ref<fw::UINumberAnimation> levelCount;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<WinScreen>& f);
    void Awake() override { Bind(nextButton.Get(), NextAction); }
    /// The levels the next showing counts between.
    void SetLevels(int played, int reached);
    /// Shows the screen with the level played, then counts it up to the level reached.
    void Show() override;

  private:
    int playedLevel = 1;
    int reachedLevel = 1;
};

}  // namespace game
