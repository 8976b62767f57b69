/*
 * Fills and shows a message dialog, then passes each button click to the callback stored by the
 * latest Show. The full Show sets labels, No button and both callbacks; the shorter forms replace
 * callbacks only and keep the rest. A click hides the dialog before its callback runs, so a
 * callback may open it again.
 */
#include "framework/ui/CautionScreen.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(CautionScreen)

void CautionScreen::Describe(eng::Fields<CautionScreen>& f) {
    f.Field("head", &CautionScreen::head)
        .Field("body", &CautionScreen::body)
        .Field("okButton", &CautionScreen::okButton)
        .Field("noButton", &CautionScreen::noButton)
        .Field("okButtonOnlyPosX", &CautionScreen::okButtonOnlyPosX)
        .Field("okButtonWithNoPosX", &CautionScreen::okButtonWithNoPosX)
        .Field("noButtonPosX", &CautionScreen::noButtonPosX);
}

void CautionScreen::Awake() {
    // The buttons are bound to the methods, not to the stored callbacks, so a later Show can
    // replace a callback without binding again.
    if (eng::Button* ok = okButton.Get()) ok->onClick.Add([this] { OnClickOkButton(); }, this);
    if (eng::Button* no = noButton.Get()) no->onClick.Add([this] { OnClickNoButton(); }, this);
}

void CautionScreen::Show(std::optional<std::string> headText, std::optional<std::string> bodyText,
                         eng::Action<> okCallback, eng::Action<> noCallback, bool setNoButton) {
    if (eng::Text* h = head.Get()) {
        // An empty string still counts as a text and keeps its label active; only an absent one
        // hides it, leaving the old wording in place.
        h->gameObject()->SetActive(headText.has_value());
        if (headText) h->text = *headText;
    }
    if (eng::Text* b = body.Get()) {
        b->gameObject()->SetActive(bodyText.has_value());
        if (bodyText) b->text = *bodyText;
    }
    if (eng::Button* no = noButton.Get()) no->gameObject()->SetActive(setNoButton);
    // Omitted callbacks arrive empty and overwrite the stored ones, so nothing from an earlier
    // dialog carries over.
    okButtonCallback = std::move(okCallback);
    noButtonCallback = std::move(noCallback);
    gameObject()->SetActive(true);
}

void CautionScreen::Show(eng::Action<> okCallback) {
    // The No callback of an earlier Show stays in force here.
    okButtonCallback = std::move(okCallback);
    gameObject()->SetActive(true);
}

void CautionScreen::Show(eng::Action<> okCallback, eng::Action<> noCallback) {
    okButtonCallback = std::move(okCallback);
    noButtonCallback = std::move(noCallback);
    gameObject()->SetActive(true);
}

void CautionScreen::OnClickOkButton() {
    // Must precede the callback: hiding afterwards would close a dialog that the callback had just
    // shown again.
    gameObject()->SetActive(false);
    // A copy, so a callback that shows this dialog again (and replaces the stored one) runs safely.
    const eng::Action<> callback = okButtonCallback;
    callback.Invoke();
}

void CautionScreen::OnClickNoButton() {
    gameObject()->SetActive(false);
    // Copied for the same reason as in OnClickOkButton, as a new Show may replace the stored
    // action while it runs.
    const eng::Action<> callback = noButtonCallback;
    callback.Invoke();
}

void CautionScreen::SetAnchoredPositionX(eng::RectTransform* rectTrans, float posX) {
    if (rectTrans) rectTrans->anchoredPosition.x = posX;
}

}  // namespace fw
