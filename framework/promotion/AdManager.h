#pragma once
#include <string>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"

namespace fw {

/// The one door to advertising: interstitials, rewarded ads and a banner. A concrete provider derives
/// from it, says whether each kind is loaded, shows or hides it, and reports an ad's end through the
/// three flags; the facade turns those into the game's callbacks on the main loop. Without a provider
/// every call resolves at once as if no ad were available.
class AdManager : public eng::Behaviour {
    DALGONA_COMPONENT(AdManager, eng::Behaviour)
  public:
    /// Writes the facade's flow to the log at information level.
    bool showFlow = false;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<AdManager>& f);

    /// The registered provider, or null.
    static AdManager* Instance();
    /// Shows an interstitial when one is loaded; closeAction runs when it has closed, or at once without one.
    static void ShowInterstitialAd(eng::Action<> closeAction);
    /// Shows a rewarded ad when one is loaded; on its close runs closeAction, then finishAction if the
    /// reward was earned. Without one only closeAction runs, at once. A later call replaces a waiting one.
    static void ShowRewardedAd(eng::Action<> finishAction, eng::Action<> closeAction);
    /// Shows the banner once it has loaded (checked every second of scaled time).
    static void ShowBannerAd();
    /// Hides the banner; a banner still loading shows all the same.
    static void HideBannerAd();

    /// Claims Instance; a second provider deactivates its own object. Providers that override it call it.
    void Awake() override;
    /// Frees the service slot.
    void OnDestroy() override;

  protected:
    /// An interstitial is ready to show now.
    virtual bool IsInterstitialAdLoaded() = 0;
    /// Presents the interstitial; sets CloseInterstitialAd when it has closed or failed to show.
    virtual void ShowInterstitialAdDetail() = 0;
    /// A rewarded ad is ready to show now.
    virtual bool IsRewardedAdLoaded() = 0;
    /// Presents the rewarded ad; sets FinishRewardedAd on the reward (before or with CloseRewardedAd).
    virtual void ShowRewardedAdDetail() = 0;
    /// A banner is ready.
    virtual bool IsBannerAdLoaded() = 0;
    /// Shows the banner.
    virtual void ShowBannerAdDetail() = 0;
    /// Hides the banner.
    virtual void HideBannerAdDetail() = 0;

    // The provider's own flags, read by its own watchers.
    /// Set by the provider when the interstitial has closed.
    bool CloseInterstitialAd = false;
    /// Set by the provider when the reward is earned.
    bool FinishRewardedAd = false;
    /// Set by the provider when the rewarded ad has closed.
    bool CloseRewardedAd = false;

  private:
    static void PrintLog(const std::string& message);
    eng::Routine CheckInterstitialAdFinishRoutine(eng::Action<> closeAction);
    eng::Routine CheckRewardedAdCloseRoutine(eng::Action<> closeAction, eng::Action<> finishAction);
    eng::Routine ShowBannerAdRoutine();
    eng::RoutineHandle checkRewardedAdCloseRoutine;
};

}  // namespace fw
