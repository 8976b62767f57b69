/*
 * Offers static calls that show interstitial, rewarded and banner ads through the live AdManager
 * and report back through callbacks. The two full-screen kinds check that an ad is loaded, clear
 * their flags, show it, and start a routine that looks each frame for the close flag. Their
 * callbacks therefore wait until something sets that flag.
 */
#include "framework/promotion/AdManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/TimeExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(AdManager)

AdManager* AdManager::Instance() {
    return eng::ServiceRegistry::Live<AdManager>();
}

void AdManager::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

void AdManager::Describe(eng::Fields<AdManager>& f) {
    f.Field("showFlow", &AdManager::showFlow);
}

void AdManager::Awake() {
    // When the claim is refused, the whole game object is switched off, not just this component.
    if (!gameObject()->world()->Services().Claim(this)) {
        gameObject()->SetActive(false);
        return;
    }
}

void AdManager::PrintLog(const std::string& message) {
    AdManager* m = Instance();
    if (m && m->showFlow) eng::Log::Info(message);
}

void AdManager::ShowInterstitialAd(eng::Action<> closeAction) {
    PrintLog("ShowInterstitialAd A");
    AdManager* m = Instance();
    // With no manager or no loaded ad, closeAction runs before this call returns, so the caller's
    // flow still goes on.
    if (!m || !m->IsInterstitialAdLoaded()) {
        closeAction.Invoke();
        return;
    }
    PrintLog("ShowInterstitialAd B");
    // Cleared before the ad is shown: a flag left from the last ad would end the wait at once, and
    // clearing it afterwards could wipe out a close reported during the show call.
    m->CloseInterstitialAd = false;
    m->ShowInterstitialAdDetail();
    m->StartRoutine(m->CheckInterstitialAdFinishRoutine(std::move(closeAction)));
}

eng::Routine AdManager::CheckInterstitialAdFinishRoutine(eng::Action<> closeAction) {
    while (!CloseInterstitialAd) co_await eng::NextFrame{};
    PrintLog("CheckInterstitialAdFinishRoutine");
    closeAction.Invoke();
}

void AdManager::ShowRewardedAd(eng::Action<> finishAction, eng::Action<> closeAction) {
    PrintLog("ShowRewardedAd A");
    AdManager* m = Instance();
    if (!m || !m->IsRewardedAdLoaded()) {
        // finishAction is left out here, as no ad was shown to earn it.
        closeAction.Invoke();
        return;
    }
    PrintLog("ShowRewardedAd B");
    m->CloseRewardedAd = false;
    m->FinishRewardedAd = false;
    m->ShowRewardedAdDetail();
    // The routine takes closeAction first, the reverse of this method's order; both have the same
    // type, so the compiler would not notice a swap.
    BehaviourExtensions::SafeStartRoutine(
        m, m->checkRewardedAdCloseRoutine,
        m->CheckRewardedAdCloseRoutine(std::move(closeAction), std::move(finishAction)));
}

eng::Routine AdManager::CheckRewardedAdCloseRoutine(eng::Action<> closeAction, eng::Action<> finishAction) {
    while (!CloseRewardedAd) co_await eng::NextFrame{};
    PrintLog("CheckRewardedAdCloseRoutine A");
    // Closing is reported in either case, and before the reward, which follows only if
    // FinishRewardedAd is set.
    closeAction.Invoke();
    if (FinishRewardedAd) {
        PrintLog("CheckRewardedAdCloseRoutine B");
        finishAction.Invoke();
    }
}

void AdManager::ShowBannerAd() {
    AdManager* m = Instance();
    if (!m) return;
    PrintLog("ShowBannerAd");
    m->StartRoutine(m->ShowBannerAdRoutine());
}

// Asks once a second with no limit on tries, so a banner that loads late still appears.
eng::Routine AdManager::ShowBannerAdRoutine() {
    while (!IsBannerAdLoaded()) co_await TimeExtensions::WaitForSeconds(1.0f);
    PrintLog("ShowBannerAdRoutine");
    ShowBannerAdDetail();
}

void AdManager::HideBannerAd() {
    if (AdManager* m = Instance()) m->HideBannerAdDetail();
}

}  // namespace fw
