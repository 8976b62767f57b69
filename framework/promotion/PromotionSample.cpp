/*
 * Wires a demo menu to the promotion services and writes the outcome of the requests to one status
 * line. Awake binds the buttons and the social screen's close event, and Start fills the opponents
 * and sets up the pages. Ad results arrive later through callbacks that overwrite the "requested"
 * text. Missing scene references are skipped, so a partly filled menu still works.
 */
#include "framework/promotion/PromotionSample.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/promotion/AdManager.h"
#include "framework/promotion/SocialScreen.h"
#include "framework/services/IoGameManager.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/ListIndicator.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(PromotionSample)

void PromotionSample::Describe(eng::Fields<PromotionSample>& f) {
    f.Field("interstitialButton", &PromotionSample::interstitialButton)
        .Field("rewardedButton", &PromotionSample::rewardedButton)
        .Field("bannerButton", &PromotionSample::bannerButton)
        .Field("rateButton", &PromotionSample::rateButton)
        .Field("socialButton", &PromotionSample::socialButton)
        .Field("opponentsButton", &PromotionSample::opponentsButton)
        .Field("previousPageButton", &PromotionSample::previousPageButton)
        .Field("nextPageButton", &PromotionSample::nextPageButton)
        .Field("statusText", &PromotionSample::statusText)
        .Field("socialScreen", &PromotionSample::socialScreen)
        .Field("opponentFlags", &PromotionSample::opponentFlags)
        .Field("opponentNames", &PromotionSample::opponentNames)
        .Field("pages", &PromotionSample::pages)
        .Field("pageIndicator", &PromotionSample::pageIndicator);
}

void PromotionSample::Awake() {
    // Binds a handler only if the scene has set the button, and passes this along as the
    // listener's owner.
    auto bind = [this](eng::Ref<eng::Button>& ref, auto handler) {
        if (eng::Button* b = ref.Get()) b->onClick.Add(handler, this);
    };
    bind(interstitialButton, [this] {
        // The status is written before the request because the request may resolve at once; the
        // other way round, "requested" would overwrite the result.
        Status("Interstitial requested");
        AdManager::ShowInterstitialAd(eng::Action<>([this] { Status("Interstitial closed"); }));
    });
    bind(rewardedButton, [this] {
        Status("Rewarded ad requested");
        AdManager::ShowRewardedAd(eng::Action<>([this] { Status("Reward granted"); }),
                                  eng::Action<>([this] { Status("Rewarded ad closed, no reward"); }));
    });
    bind(bannerButton, [this] {
        // Tracks what was last asked for, not whether a banner is really on screen, so the status
        // says "requested".
        bannerShown = !bannerShown;
        if (bannerShown)
            AdManager::ShowBannerAd();
        else
            AdManager::HideBannerAd();
        Status(bannerShown ? "Banner requested" : "Banner hidden");
    });
    bind(rateButton, [this] { CommonUI::ShowRateAppScreen(eng::Action<>([this] { Status("Not now"); })); });
    bind(socialButton, [this] {
        if (SocialScreen* s = socialScreen.Get()) s->Show();
    });
    bind(opponentsButton, [this] { DrawOpponents(); });
    bind(previousPageButton, [this] { TurnPage(false); });
    bind(nextPageButton, [this] { TurnPage(true); });
    // The flag tells whether the character was taken before the screen closed, and so picks the
    // text.
    if (SocialScreen* s = socialScreen.Get())
        s->CloseAction.Add([this](bool taken) { Status(taken ? "Character taken" : "Offer declined"); },
                           this);
}

void PromotionSample::Start() {
    DrawOpponents();
    // The indicator learns the page count first; page 0 is then selected to match the one page
    // left active by the loop.
    if (ListIndicator* dots = pageIndicator.Get()) dots->Init(int(pages.size()));
    for (size_t i = 0; i < pages.size(); ++i)
        if (eng::GameObject* p = pages[i].Get()) p->SetActive(i == 0);
    if (ListIndicator* dots = pageIndicator.Get()) dots->Show(0);
}

void PromotionSample::Status(const std::string& text) {
    if (eng::Text* t = statusText.Get()) t->text = text;
}

// The name rows set the count, and a flag is drawn only where the flag list is long enough. One
// country is drawn per row and used for both the caption and the flag, so the two agree.
void PromotionSample::DrawOpponents() {
    for (size_t i = 0; i < opponentNames.size(); ++i) {
        const std::string country = IoGameManager::GetRandomCountryName();
        // The device's own country is empty when its locale names no region.
        if (eng::Text* t = opponentNames[i].Get())
            t->text = IoGameManager::GetRandomName() + (country.empty() ? "" : "  (" + country + ")");
        if (i < opponentFlags.size())
            if (eng::Image* flag = opponentFlags[i].Get()) {
                flag->sprite = IoGameManager::GetCountryFlag(country);
                // A country without a flag shows no empty white box.
                flag->SetEnabled(bool(flag->sprite));
            }
    }
}

// The indicator holds the current page, and this class keeps no index of its own. Without an
// indicator the pages cannot turn. After Move, the page whose index equals selectedIndex() is
// shown and the others are hidden: at index 1 of three pages, 0 and 2 go off.
void PromotionSample::TurnPage(bool right) {
    ListIndicator* dots = pageIndicator.Get();
    if (!dots) return;
    dots->Move(right);
    for (size_t i = 0; i < pages.size(); ++i)
        if (eng::GameObject* p = pages[i].Get()) p->SetActive(int(i) == dots->selectedIndex());
}

}  // namespace fw
