/*
 * Checks how ad requests made through the static AdManager calls turn into callbacks, with a fake
 * network in place of a real one. A request asks the provider whether an ad is loaded, shows it
 * through the provider's override, and then waits for inherited flags that the fake raises when
 * the ad is closed or the reward is earned. The callbacks append their names to one list, so a
 * test can compare both which of them ran and in what order. Time moves when a test advances the
 * world fixture, which pins down the frame of a callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/promotion/AdManager.h"
#include "support/TestSupport.h"

namespace {

/// Stands in for an ad network: what is loaded is set by the test, and so is what the ad reports.
class FakeAdNetwork : public fw::AdManager {
    DALGONA_COMPONENT(FakeAdNetwork, fw::AdManager)
  public:
    bool interstitialLoaded = true, rewardedLoaded = true, bannerLoaded = false;
    // With these set, the show overrides raise the flags before they return, like an ad that ends
    // within the show call itself.
    bool closeAtOnce = false, rewardAtOnce = false;
    int interstitialsShown = 0, rewardedShown = 0, bannersShown = 0, bannersHidden = 0;

    // Raising a flag calls nobody; the callback runs when a watcher next looks at the flag.
    void Close() { CloseInterstitialAd = true; }
    void Reward() { FinishRewardedAd = true; }
    void CloseRewarded() { CloseRewardedAd = true; }

  protected:
    bool IsInterstitialAdLoaded() override { return interstitialLoaded; }
    void ShowInterstitialAdDetail() override {
        ++interstitialsShown;
        if (closeAtOnce) CloseInterstitialAd = true;
    }
    bool IsRewardedAdLoaded() override { return rewardedLoaded; }
    void ShowRewardedAdDetail() override {
        ++rewardedShown;
        if (rewardAtOnce) FinishRewardedAd = true;
        if (closeAtOnce) CloseRewardedAd = true;
    }
    bool IsBannerAdLoaded() override { return bannerLoaded; }
    void ShowBannerAdDetail() override { ++bannersShown; }
    void HideBannerAdDetail() override { ++bannersHidden; }
};
DALGONA_DEFINE_COMPONENT(FakeAdNetwork)

class AdManagerTest : public ::testing::Test {
  protected:
    // Creates the provider on first use, so a test that doesn't call this runs without a provider.
    // Later calls return the same pointer, even once its object is inactive.
    FakeAdNetwork* Provider() {
        if (!network) network = eng::GameObject::Create("Ads")->AddComponent<FakeAdNetwork>();
        return network;
    }
    eng::Action<> Record(const char* what) {
        // The action keeps the bare pointer, so the text must outlive it; the callers pass string
        // literals.
        return eng::Action<>([this, what] { calls.push_back(what); });
    }
    testsupport::WorldFixture w;
    FakeAdNetwork* network = nullptr;
    std::vector<std::string> calls;
};

TEST_F(AdManagerTest, WithoutAProviderOnlyTheCloseCallbackRunsAtOnce) {
    eng::LogCapture log;
    fw::AdManager::ShowRewardedAd(Record("finish"), Record("close"));
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    fw::AdManager::ShowInterstitialAd(Record("closed"));
    EXPECT_EQ(calls.back(), "closed");
    fw::AdManager::ShowBannerAd();
    fw::AdManager::HideBannerAd();
    w.Frames(3);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AdManagerTest, NothingLoadedClosesAtOnceAndLogsOnlyTheFirstFlowLine) {
    Provider()->rewardedLoaded = false;
    network->showFlow = true;
    eng::LogCapture log;
    fw::AdManager::ShowRewardedAd(Record("finish"), Record("close"));
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    EXPECT_EQ(network->rewardedShown, 0);
    // The request ends at the loaded check, after the first trace line and before the second.
    EXPECT_TRUE(log.Contains("ShowRewardedAd A"));
    EXPECT_FALSE(log.Contains("ShowRewardedAd B"));
}

TEST_F(AdManagerTest, EarnedRewardRunsCloseThenFinishInTheFrameAfterTheFlags) {
    Provider();
    fw::AdManager::ShowRewardedAd(Record("finish"), Record("close"));
    w.Frames(2);
    EXPECT_TRUE(calls.empty());
    Provider()->Reward();
    Provider()->CloseRewarded();
    w.Frames(1);
    // The reward was raised first and still finishes last, so the order is the watcher's own and
    // not that of the flags.
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "finish"}));
}

TEST_F(AdManagerTest, FlagsSetWhileShowingRunTheCallbacksInsideTheCall) {
    Provider()->closeAtOnce = true;
    network->rewardAtOnce = true;
    fw::AdManager::ShowRewardedAd(Record("finish"), Record("close"));
    // No frame has run yet, so the flags are already examined once inside the show call.
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "finish"}));
    fw::AdManager::ShowInterstitialAd(Record("interstitial"));
    EXPECT_EQ(calls.back(), "interstitial");
}

TEST_F(AdManagerTest, ClosingEarlyOrRewardingTooLateGivesOnlyTheClose) {
    Provider();
    fw::AdManager::ShowRewardedAd(Record("finish"), Record("close"));
    Provider()->CloseRewarded();
    w.Frames(1);
    // The close ended the watcher one frame earlier, so this late reward finds nobody waiting for
    // it.
    Provider()->Reward();
    w.Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
}

TEST_F(AdManagerTest, ASecondRewardedAdReplacesTheFirstWatcher) {
    Provider();
    fw::AdManager::ShowRewardedAd(Record("finish 1"), Record("close 1"));
    w.Frames(1);
    fw::AdManager::ShowRewardedAd(Record("finish 2"), Record("close 2"));
    Provider()->Reward();
    Provider()->CloseRewarded();
    w.Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"close 2", "finish 2"}));
}

TEST_F(AdManagerTest, EachInterstitialHasItsOwnWatcher) {
    Provider();
    fw::AdManager::ShowInterstitialAd(Record("first"));
    fw::AdManager::ShowInterstitialAd(Record("second"));
    w.Frames(1);
    EXPECT_TRUE(calls.empty());
    // One flag answers both watchers in the same frame, so the first must not use it up before the
    // second has looked.
    Provider()->Close();
    w.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(network->interstitialsShown, 2);
}

TEST_F(AdManagerTest, BannerShowsAtTheFirstSecondlyCheckAfterItLoadedEvenWhenHiddenMeanwhile) {
    Provider();
    fw::AdManager::ShowBannerAd();
    fw::AdManager::HideBannerAd();
    EXPECT_EQ(network->bannersHidden, 1);
    // Checks fall on whole seconds after the request. The banner loads at 2.5 s, nothing is due by
    // 2.95 s, and the check at 3 s has run by 3.05 s.
    w.Seconds(2.5);
    network->bannerLoaded = true;
    w.Seconds(0.45);
    EXPECT_EQ(network->bannersShown, 0);
    w.Seconds(0.1);
    EXPECT_EQ(network->bannersShown, 1);
    // Two more checks would fall in this time, so an unchanged count shows that checking stopped
    // after the banner was shown.
    w.Seconds(2);
    EXPECT_EQ(network->bannersShown, 1);
}

TEST_F(AdManagerTest, ASecondProviderStandsDownAndADeactivatedOneDropsItsWatchers) {
    Provider();
    FakeAdNetwork* second = eng::GameObject::Create("More ads")->AddComponent<FakeAdNetwork>();
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(fw::AdManager::Instance(), network);
    fw::AdManager::ShowInterstitialAd(Record("closed"));
    // The deactivation has to come before the flag is raised: it drops the pending watcher, so the
    // close that follows calls nobody.
    network->gameObject()->SetActive(false);
    Provider()->Close();
    w.Frames(2);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
