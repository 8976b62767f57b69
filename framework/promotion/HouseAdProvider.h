#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "framework/promotion/AdManager.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace fw {

/// One of the publisher's apps that a house ad promotes.
struct HouseAdApp {
    std::string title;
    std::string text;
    std::string package;
    /// The page a tap opens; empty: the store's page of the package.
    std::string storeLink;
    glm::vec4 color{0.3f, 0.5f, 0.7f, 1.0f};
};

/// An ad provider of our own that shows the publisher's other apps: a full-screen interstitial whose
/// close button appears after closeDelay seconds, the same ad as a rewarded one that grants its reward
/// once its picture has played rewardTime seconds, and a banner. Tapping an ad opens that app's store
/// page. The apps come from the house-ad catalogue once it has loaded (installed ones left out), else
/// from a local list. It registers only when the publisher's settings turn house ads on (or
/// requireSetting is off).
class HouseAdProvider : public AdManager {
    DALGONA_COMPONENT(HouseAdProvider, AdManager)
  public:
    /// Content path of the list of the publisher's apps.
    std::string appListFile = "settings/house_ads.json";
    /// Register only when the publisher's settings turn house ads on.
    bool requireSetting = true;
    /// Seconds of real time before an ad can be closed.
    float closeDelay = 3.0f;
    /// Seconds of real time a rewarded ad plays before it grants the reward.
    float rewardTime = 10.0f;
    /// The full-screen ad.
    eng::Ref<eng::GameObject> interstitialPanel;
    /// The ad's picture, in the app's colour; tapping it opens the store page.
    eng::Ref<eng::Button> adButton;
    /// The app's title.
    eng::Ref<eng::Text> titleText;
    /// The app's line of text.
    eng::Ref<eng::Text> bodyText;
    /// How far the picture has played (fill amount).
    eng::Ref<eng::Image> progressBar;
    /// What the rewarded ad still asks ("Reward in 7 s", "Reward earned").
    eng::Ref<eng::Text> rewardText;
    /// Closes the ad; shown after closeDelay.
    eng::Ref<eng::Button> closeButton;
    /// The banner strip.
    eng::Ref<eng::GameObject> bannerPanel;
    /// The banner's caption.
    eng::Ref<eng::Text> bannerText;
    /// The banner's clickable part.
    eng::Ref<eng::Button> bannerButton;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<HouseAdProvider>& f);

    /// Reads the app list and registers as the ad provider, unless house ads are off.
    void Awake() override;

    /// The apps read at creation from the local list.
    const std::vector<HouseAdApp>& apps() const { return list; }
    /// The apps an ad promotes now: the catalogue's when it has loaded some, else the local list.
    const std::vector<HouseAdApp>& Showing();
    /// Index of the app the next ad shows.
    int nextApp() const { return next; }
    /// Reads an app list; false with one line naming the file and the entry on a fault.
    static bool ReadAppList(const std::string& fullPath, std::vector<HouseAdApp>& out, std::string& error);

  protected:
    bool IsInterstitialAdLoaded() override { return !Showing().empty() && !playing; }
    void ShowInterstitialAdDetail() override { Play(false); }
    bool IsRewardedAdLoaded() override { return !Showing().empty() && !playing; }
    void ShowRewardedAdDetail() override { Play(true); }
    bool IsBannerAdLoaded() override { return !Showing().empty(); }
    void ShowBannerAdDetail() override;
    void HideBannerAdDetail() override;

  private:
    void Play(bool rewarded);
    void Fill(const HouseAdApp& app);
    eng::Routine PlayRoutine(bool rewarded);
    void OnClickClose();
    void OpenStorePage(const HouseAdApp& app);

    std::vector<HouseAdApp> list;
    std::vector<HouseAdApp> catalogue;
    int next = 0;
    int shown = 0;
    HouseAdApp current;
    bool playing = false;
    bool rewardedPlaying = false;
    eng::RoutineHandle playRoutine;
};

}  // namespace fw
