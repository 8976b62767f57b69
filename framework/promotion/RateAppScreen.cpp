/*
 * Leads the player from the star box to either the store page or a support mail, depending on the
 * rating. Awake listens to the box: its CloseAction hides this whole screen, and its SubmitAction
 * brings the star count that picks the next step. Show resets the dialog to the first step, so it
 * can be used again after any ending.
 */
#include "framework/promotion/RateAppScreen.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SystemInfo.h"
#include "engine/ui/Button.h"
#include "framework/promotion/RateAppBox.h"
#include "framework/services/PublishManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(RateAppScreen)

void RateAppScreen::Describe(eng::Fields<RateAppScreen>& f) {
    f.Field("rateAppBox", &RateAppScreen::rateAppBox)
        .Field("sendEmailBox", &RateAppScreen::sendEmailBox)
        .Field("yesButton", &RateAppScreen::yesButton)
        .Field("noButton", &RateAppScreen::noButton)
        .Field("mailAddress", &RateAppScreen::mailAddress);
}

void RateAppScreen::Awake() {
    if (RateAppBox* box = rateAppBox.Get()) {
        box->CloseAction.Add([this] { gameObject()->SetActive(false); }, this);
        box->SubmitAction.Add([this](int stars) { OnClickSubmitButton(stars); }, this);
    }
    if (eng::Button* b = yesButton.Get()) b->onClick.Add([this] { OnClickYesButton(); }, this);
    if (eng::Button* b = noButton.Get()) b->onClick.Add([this] { OnClickNoButton(); }, this);
}

void RateAppScreen::Show(eng::Action<> notNowAction) {
    gameObject()->SetActive(true);
    if (RateAppBox* box = rateAppBox.Get()) box->Show(std::move(notNowAction));
    if (eng::GameObject* step2 = sendEmailBox.Get()) step2->SetActive(false);
}

void RateAppScreen::OnClickSubmitButton(int starNum) {
    // With no star lit the dialog stays as it is and waits for a choice.
    if (starNum == 0) return;
    if (RateAppBox* box = rateAppBox.Get()) box->gameObject()->SetActive(false);
    // Three stars lead to the mail offer and keep the screen open; four go on to the store page
    // and hide it.
    if (starNum <= 3) {
        if (eng::GameObject* step2 = sendEmailBox.Get()) step2->SetActive(true);
        return;
    }
    PublishManager::OpenProductPage();
    gameObject()->SetActive(false);
}

// Spaces become "%20" because mail programs may show a "+" in a mailto link literally. For example
// "a b+c" is first escaped to "a+b%2Bc" and leaves here as "a%20b%2Bc".
std::string RateAppScreen::EscapeURL(std::string_view url) {
    std::string escaped = eng::Application::EscapeURL(url);
    // A plus sign of the text is already %2B here, so every "+" left stands for a space.
    std::string out;
    // Each replaced space adds two characters, so the 16 spare ones cover eight spaces before the
    // string has to grow.
    out.reserve(escaped.size() + 16);
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

void RateAppScreen::OnClickYesButton() {
    mailSubject = eng::Application::productName + " Issue";
    const std::string body = "Device Model : " + eng::SystemInfo::deviceModel() +
                             "\n\nDevice OS : " + eng::SystemInfo::operatingSystem() +
                             "\n\n______\n\nTell us what you didn't like : \n\n";
    mailBody = EscapeURL(body);
    const std::string& to = mailAddress.empty() ? PublishManager::SupportMail() : mailAddress;
    eng::Application::OpenURL("mailto:" + to + "?subject=" + mailSubject + "&body=" + mailBody);
    gameObject()->SetActive(false);
}

void RateAppScreen::OnClickNoButton() {
    gameObject()->SetActive(false);
}

// Acts on whichever step is visible, the star box first. Closing the box fires its CloseAction,
// which hides this screen too; with neither step visible nothing happens.
void RateAppScreen::OnClickBackButton() {
    RateAppBox* box = rateAppBox.Get();
    if (box && box->gameObject()->activeInHierarchy()) {
        box->OnClickBackButton();
        return;
    }
    eng::GameObject* step2 = sendEmailBox.Get();
    if (step2 && step2->activeInHierarchy()) OnClickNoButton();
}

}  // namespace fw
