#pragma once
#include <optional>
#include <string>

#include "engine/Action.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "framework/ui/BaseScreen.h"

namespace eng {
class Text;
class Button;
class RectTransform;
}  // namespace eng

namespace fw {

/// A message dialog with a title, a message, OK and an optional No button. It is shown and hidden by
/// activating its own object; one pair of callbacks, replaced on every Show.
class CautionScreen : public BaseScreen {
    DALGONA_COMPONENT(CautionScreen, BaseScreen)
  public:
    /// Title line; may be unset.
    eng::Ref<eng::Text> head;
    /// Message; may be unset.
    eng::Ref<eng::Text> body;
    /// OK button; may be unset.
    eng::Ref<eng::Button> okButton;
    /// No / cancel button; may be unset.
    eng::Ref<eng::Button> noButton;
    /// Kept for layouts that move the OK button when it is alone; nothing applies it.
    float okButtonOnlyPosX = -80.0f;
    /// Kept for layouts that move the OK button beside No; nothing applies it.
    float okButtonWithNoPosX = -40.0f;
    /// Kept for layouts that move the No button; nothing applies it.
    float noButtonPosX = -340.0f;
    /// Runs after OK.
    eng::Action<> okButtonCallback;
    /// Runs after No.
    eng::Action<> noButtonCallback;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<CautionScreen>& f);

    /// Fills the labels (an absent text hides its label), stores both callbacks, shows or hides No, shows the
    /// dialog.
    void Show(std::optional<std::string> headText, std::optional<std::string> bodyText,
              eng::Action<> okCallback = {}, eng::Action<> noCallback = {}, bool setNoButton = false);
    /// Stores the OK callback and shows the dialog as it was last filled.
    void Show(eng::Action<> okCallback);
    /// Stores both callbacks and shows the dialog as it was last filled.
    void Show(eng::Action<> okCallback, eng::Action<> noCallback);
    /// Hides the dialog, then runs the OK callback.
    void OnClickOkButton();
    /// Hides the dialog, then runs the No callback.
    void OnClickNoButton();

    /// Does nothing: a dialog needs no set-up by a UI root.
    void Init() override {}
    /// Does nothing: a dialog is shown through the forms that fill it.
    void Show() override {}
    /// Does nothing: the dialog layer routes the back key itself.
    void OnClickBackButton() override {}
    /// Binds the buttons.
    void Awake() override;

  private:
    static void SetAnchoredPositionX(eng::RectTransform* rectTrans, float posX);
};

}  // namespace fw
