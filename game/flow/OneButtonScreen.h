#pragma once
#include <string>

#include "engine/Action.h"
#include "engine/Reflection.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseScreen.h"

namespace eng {
class Text;
}

namespace game {

/// What the title, win and lose screens share: one button that raises one callback; the back key is
/// ignored and showing activates the screen's own object. A result screen also names how much of the
/// outline the round covered.
class OneButtonScreen : public fw::BaseScreen {
    DALGONA_COMPONENT(OneButtonScreen, fw::BaseScreen)
  public:
    /// The label that shows the covered part of the outline (result screens only).
    eng::Ref<eng::Text> coveredText;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<OneButtonScreen>& f);
    void Init() override {}
    /// Shows the covered fraction (0..1) of the outline on the covered label.
    void ShowCovered(float fraction);
    /// The covered label's text: a whole percentage, with a tenth where the whole number would read
    /// as the winning bound itself ("Covered 80.4 %" rather than a winning "Covered 80 %").
    static std::string CoveredText(float fraction);
    void Show() override;
    void OnClickBackButton() override {}

  protected:
    /// Makes a click on button raise action (subscribed at creation).
    void Bind(eng::Button* button, eng::Action<>& action);
};

}  // namespace game
