#pragma once
#include "engine/Action.h"
#include "engine/Reflection.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseScreen.h"

namespace game {

/// What the title, win and lose screens share: one button that raises one callback; the back key is
/// ignored and showing activates the screen's own object.
class OneButtonScreen : public fw::BaseScreen {
    DALGONA_COMPONENT(OneButtonScreen, fw::BaseScreen)
  public:
    void Init() override {}
    void Show() override;
    void OnClickBackButton() override {}

  protected:
    /// Makes a click on button raise action (subscribed at creation).
    void Bind(eng::Button* button, eng::Action<>& action);
};

}  // namespace game
