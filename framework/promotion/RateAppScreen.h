#pragma once
#include <string>
#include <string_view>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace fw {

class RateAppBox;

/// The two-step rating dialog of the shared dialog layer: the star box, then for three stars or
/// fewer the offer to write to support, which opens a prepared mail. Four or more open the store page.
class RateAppScreen : public eng::Behaviour {
    DALGONA_COMPONENT(RateAppScreen, eng::Behaviour)
  public:
    /// Step one.
    eng::Ref<RateAppBox> rateAppBox;
    /// Step two: whether to write to support, with Yes and No.
    eng::Ref<eng::GameObject> sendEmailBox;
    /// Yes of step two.
    eng::Ref<eng::Button> yesButton;
    /// No of step two.
    eng::Ref<eng::Button> noButton;
    /// Recipient of the support mail; empty takes the publisher's support address.
    std::string mailAddress;
    /// Built when Yes is pressed.
    std::string mailSubject;
    /// Built when Yes is pressed, already escaped for a URL.
    std::string mailBody;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<RateAppScreen>& f);

    /// Shows the screen at the star box, every star unlit.
    void Show(eng::Action<> notNowAction);
    /// Back key: closes the star box (without the Not now callback) or answers No on step two.
    void OnClickBackButton();
    /// Text percent-encoded for a URL query value, every space as "%20".
    static std::string EscapeURL(std::string_view url);

    /// Wires the box's callbacks and the two buttons.
    void Awake() override;

  private:
    void OnClickSubmitButton(int starNum);
    void OnClickYesButton();
    void OnClickNoButton();
};

}  // namespace fw
