#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace fw {

class ListIndicator;
class SocialScreen;

/// The promotion sample's menu: a button for each ad kind, the rate-the-app dialog, the social screen,
/// a list of random opponents with their flags and a paged list with page dots, and a line saying
/// what the last one reported.
class PromotionSample : public eng::Behaviour {
    DALGONA_COMPONENT(PromotionSample, eng::Behaviour)
  public:
    /// Shows an interstitial.
    eng::Ref<eng::Button> interstitialButton;
    /// Shows a rewarded ad.
    eng::Ref<eng::Button> rewardedButton;
    /// Shows or hides the banner.
    eng::Ref<eng::Button> bannerButton;
    /// Opens the rate-the-app dialog.
    eng::Ref<eng::Button> rateButton;
    /// Opens the social screen.
    eng::Ref<eng::Button> socialButton;
    /// Draws new opponents.
    eng::Ref<eng::Button> opponentsButton;
    /// Turns the paged list's page back.
    eng::Ref<eng::Button> previousPageButton;
    /// Turns the paged list's page on.
    eng::Ref<eng::Button> nextPageButton;
    /// What the last request reported.
    eng::Ref<eng::Text> statusText;
    /// The social screen to open.
    eng::Ref<SocialScreen> socialScreen;
    /// One flag per opponent row.
    std::vector<eng::Ref<eng::Image>> opponentFlags;
    /// One name per opponent row.
    std::vector<eng::Ref<eng::Text>> opponentNames;
    /// The pages of the paged list, one shown at a time.
    std::vector<eng::Ref<eng::GameObject>> pages;
    /// The paged list's dots.
    eng::Ref<ListIndicator> pageIndicator;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<PromotionSample>& f);

    /// Binds the buttons.
    void Awake() override;
    /// Draws the first opponents and shows the first page.
    void Start() override;

  private:
    void Status(const std::string& text);
    void DrawOpponents();
    void TurnPage(bool right);

    bool bannerShown = false;
};

}  // namespace fw
