#pragma once
#include <vector>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace fw {

class RateStar;

/// Step one of the rating dialog: a row of stars, Submit (enabled once a star is picked) and Not now.
class RateAppBox : public eng::Behaviour {
    DALGONA_COMPONENT(RateAppBox, eng::Behaviour)
  public:
    /// Not now.
    eng::Ref<eng::Button> notNowButton;
    /// Submit.
    eng::Ref<eng::Button> submitButton;
    /// Submit's caption, dimmed while Submit is disabled.
    eng::Ref<eng::Text> submitText;
    /// The stars, left to right.
    std::vector<eng::Ref<RateStar>> rateStars;
    /// One button per star, in the same order.
    std::vector<eng::Ref<eng::Button>> rateStarButtons;
    /// Runs with the number of lit stars on Submit.
    eng::Action<int> SubmitAction;
    /// Runs when the box closes without a rating.
    eng::Action<> CloseAction;
    /// The caller's callback for Not now, replaced on every Show.
    eng::Action<> NotNowAction;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<RateAppBox>& f);

    /// Stores the Not now callback, shows the box with every star unlit and Submit disabled.
    void Show(eng::Action<> notNowAction);
    /// Runs the Not now callback, then closes.
    void OnClickNotNowButton();
    /// Records that the player rated the app and reports the lit stars.
    void OnClickSubmitButton();
    /// Closes without running the Not now callback.
    void OnClickBackButton() { Close(); }
    /// Lights the first clickedNum stars; Submit is enabled unless that is 0.
    void OnClickStar(int clickedNum);

    /// Binds the stars and the two buttons.
    void Awake() override;
    /// Disables Submit.
    void Start() override;

  private:
    void SetSubmitButtonActive(bool value);
    void Close();
};

}  // namespace fw
