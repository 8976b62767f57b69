#include "framework/promotion/AdManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/TimeExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(AdManager)

void AdManager::Describe(eng::Fields<AdManager>& f) {
    f.Field("showFlow", &AdManager::showFlow);
}

void AdManager::Awake() {
    if (AdManager* other = instance.Get(); other && other != this) {
        gameObject()->SetActive(false);
        return;
    }
    instance = this;
}

void AdManager::PrintLog(const std::string& message) {
    AdManager* m = instance.Get();
    if (m && m->showFlow) eng::Log::Info(message);
}

void AdManager::ShowInterstitialAd(eng::Action<> closeAction) {
    PrintLog("ShowInterstitialAd A");
    AdManager* m = instance.Get();
    if (!m || !m->IsInterstitialAdLoaded()) {
        closeAction.Invoke();
        return;
    }
    PrintLog("ShowInterstitialAd B");
    CloseInterstitialAd = false;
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
    AdManager* m = instance.Get();
    if (!m || !m->IsRewardedAdLoaded()) {
        closeAction.Invoke();
        return;
    }
    PrintLog("ShowRewardedAd B");
    CloseRewardedAd = false;
    FinishRewardedAd = false;
    m->ShowRewardedAdDetail();
    BehaviourExtensions::SafeStartRoutine(
        m, checkRewardedAdCloseRoutine,
        m->CheckRewardedAdCloseRoutine(std::move(closeAction), std::move(finishAction)));
}

eng::Routine AdManager::CheckRewardedAdCloseRoutine(eng::Action<> closeAction, eng::Action<> finishAction) {
    while (!CloseRewardedAd) co_await eng::NextFrame{};
    PrintLog("CheckRewardedAdCloseRoutine A");
    closeAction.Invoke();
    if (FinishRewardedAd) {
        PrintLog("CheckRewardedAdCloseRoutine B");
        finishAction.Invoke();
    }
}

void AdManager::ShowBannerAd() {
    AdManager* m = instance.Get();
    if (!m) return;
    PrintLog("ShowBannerAd");
    m->StartRoutine(m->ShowBannerAdRoutine());
}

eng::Routine AdManager::ShowBannerAdRoutine() {
    while (!IsBannerAdLoaded()) co_await TimeExtensions::WaitForSeconds(1.0f);
    PrintLog("ShowBannerAdRoutine");
    ShowBannerAdDetail();
}

void AdManager::HideBannerAd() {
    if (AdManager* m = instance.Get()) m->HideBannerAdDetail();
}

}  // namespace fw
