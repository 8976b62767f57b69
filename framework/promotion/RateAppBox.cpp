/*
 * Runs the star row of the rating dialog and passes the result on through actions. A star click
 * lights the row up to that star and enables Submit; Submit counts the lit stars, while both ways
 * of leaving end in Close. The rating lives in the stars themselves, not in a field here.
 */
#include "framework/promotion/RateAppBox.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/promotion/RateStar.h"
#include "framework/services/AccessManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(RateAppBox)

void RateAppBox::Describe(eng::Fields<RateAppBox>& f) {
    f.Field("notNowButton", &RateAppBox::notNowButton)
        .Field("submitButton", &RateAppBox::submitButton)
        .Field("submitText", &RateAppBox::submitText)
        .Field("rateStars", &RateAppBox::rateStars)
        .Field("rateStarButtons", &RateAppBox::rateStarButtons);
}

void RateAppBox::Awake() {
    for (size_t i = 0; i < rateStarButtons.size(); ++i)
        if (eng::Button* b = rateStarButtons[i].Get())
            b->onClick.Add([this, n = int(i) + 1] { OnClickStar(n); }, this);
    if (eng::Button* b = notNowButton.Get()) b->onClick.Add([this] { OnClickNotNowButton(); }, this);
    if (eng::Button* b = submitButton.Get()) b->onClick.Add([this] { OnClickSubmitButton(); }, this);
}

void RateAppBox::Start() {
    SetSubmitButtonActive(false);
}

void RateAppBox::Show(eng::Action<> notNowAction) {
    NotNowAction = std::move(notNowAction);
    gameObject()->SetActive(true);
    OnClickStar(0);
}

void RateAppBox::OnClickStar(int clickedNum) {
    SetSubmitButtonActive(clickedNum != 0);
    // A click on star 3 lights indices 0 to 2 and unlights the rest, so a lower rating can replace
    // a higher one.
    for (size_t i = 0; i < rateStars.size(); ++i)
        if (RateStar* star = rateStars[i].Get()) star->Rate(int(i) < clickedNum);
}

void RateAppBox::SetSubmitButtonActive(bool value) {
    if (eng::Button* b = submitButton.Get()) b->interactable = value;
    if (eng::Text* t = submitText.Get()) t->color.w = value ? 1.0f : 0.33f;
}

void RateAppBox::OnClickSubmitButton() {
    AccessManager::SetRateApp(true);
    // Counts from the left and stops at the first unlit or missing star.
    int lit = 0;
    for (auto& s : rateStars) {
        RateStar* star = s.Get();
        if (!star || !star->rate()) break;
        ++lit;
    }
    SubmitAction.Invoke(lit);
}

void RateAppBox::OnClickNotNowButton() {
    // Invoked from a copy, so the callback may call Show and replace NotNowAction while it is
    // still running.
    const eng::Action<> callback = NotNowAction;
    callback.Invoke();
    Close();
}

void RateAppBox::Close() {
    gameObject()->SetActive(false);
    CloseAction.Invoke();
}

}  // namespace fw
