/*
 * Runs the shipped app root and checks what house ads show to the player and report to the caller.
 * Load reads the root's JSON, may point its publisher at other settings, builds the objects and
 * lets the start-up time pass; tests then request ads through AdManager and tap the parts by path.
 * Callbacks are collected in a list and opened links are read back from the application. The list
 * tests at the end need no scene and read app lists straight from files.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundPool.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/promotion/HouseAdManager.h"
#include "framework/promotion/HouseAdProvider.h"
#include "framework/services/GameManager.h"
#include "framework/services/PublishManager.h"
#include "support/TestSupport.h"

using fw::AdManager;

namespace {

constexpr const char* kAds = "GameManager/CommonUI/HouseAds";

/// The shipped app root, with house ads on or off in the publisher's settings.
class HouseAdProviderTest : public ::testing::Test {
  protected:
    void Load(bool houseAds) {
        // Preferences and opened links outlive a single test, so they are cleared before the scene
        // is built; otherwise an earlier test could change what this one sees.
        eng::PlayerPrefs::DeleteAll();
        eng::Audio::UseNullDevice();
        eng::Screen::SetSize(1080, 1920);
        eng::Application::ClearOpenedUrls();
        // This opener stands in for the system's and reports success, so no browser starts while
        // the links can still be read back.
        eng::Application::SetUrlOpener([](const std::string&) { return true; });
        eng::Json scene;
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::ReadJsonFile(eng::Assets::FullPath("templates/app/AppRoot.json"), scene,
                                                   error));
        // The swap is made in the parsed JSON, before any object exists, so the publisher starts
        // with the other settings. It relies on PublishManager being a child of the first object
        // and on its first component holding the file name.
        if (houseAds)
            for (eng::Json& child : scene["objects"][0]["children"])
                if (child["name"] == "PublishManager")
                    child["components"][0]["settingsFile"] =
                        testsupport::DataPath("promotion/publisher_house_ads.json");
        ASSERT_TRUE(eng::SceneLoader::AddObjects(scene, "AppRoot.json", error)) << error;
        w.Seconds(2.1);
    }
    void TearDown() override {
        eng::Input::Reset();
        eng::Application::SetUrlOpener({});
        eng::SoundPool::Release();
        eng::PlayerPrefs::DeleteAll();
    }
    eng::GameObject* Find(const std::string& path) const {
        return w.world.Find(std::string(kAds) + "/" + path);
    }
    bool Showing(const std::string& path) const {
        // A part that doesn't exist counts as not showing, so callers need no null check of their
        // own.
        eng::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    void Tap(const std::string& path) {
        eng::GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        // The point is taken once and used for both halves of the tap, so the release lands where
        // the press did even if the part moves. A frame after each half lets the UI see them
        // apart.
        const glm::vec2 at = eng::RectTransformUtility::GetScreenCenter(o->rectTransform());
        eng::Input::InjectPointerDown(at);
        w.Frames(1);
        eng::Input::InjectPointerUp(at);
        w.Frames(1);
    }
    eng::Action<> Record(const char* what) {
        return eng::Action<>([this, what] { calls.push_back(what); });
    }
    std::string Label(const std::string& path) const { return Find(path)->GetComponent<eng::Text>()->text; }
    testsupport::WorldFixture w;
    std::vector<std::string> calls;
};

TEST_F(HouseAdProviderTest, ShippedSettingsShowNoAds) {
    Load(false);
    // Without an instance the requests end at once: each full-screen ad reports its close, the
    // reward is not granted, and the banner has no callback to run.
    EXPECT_EQ(AdManager::Instance(), nullptr);
    AdManager::ShowInterstitialAd(Record("closed"));
    AdManager::ShowRewardedAd(Record("reward"), Record("closed"));
    AdManager::ShowBannerAd();
    w.Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "closed"}));
    EXPECT_FALSE(Showing("Interstitial"));
    EXPECT_FALSE(Showing("Banner"));
}

TEST_F(HouseAdProviderTest, InterstitialClosesOnlyAfterItsDelayAndTheAdOpensTheStore) {
    Load(true);
    ASSERT_NE(AdManager::Instance(), nullptr);
    // The cast checks nothing at run time; it rests on the swapped settings making the house
    // provider the current instance.
    auto* provider = static_cast<fw::HouseAdProvider*>(AdManager::Instance());
    ASSERT_FALSE(provider->apps().empty());
    AdManager::ShowInterstitialAd(Record("closed"));
    EXPECT_TRUE(Showing("Interstitial"));
    EXPECT_EQ(Label("Interstitial/Picture/Title"), provider->apps()[0].title);
    EXPECT_FALSE(Showing("Interstitial/Reward"));
    // The close button is due at 3 s. It is still hidden at 2.9 s, the tap takes two frames, and
    // the further 0.2 s ends at about 3.13 s.
    w.Seconds(2.9);
    EXPECT_FALSE(Showing("Interstitial/Close"));
    Tap("Interstitial/Picture");
    ASSERT_EQ(eng::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(eng::Application::OpenedUrls()[0],
              fw::PublishManager::AndroidStorePrefix() + provider->apps()[0].package);
    w.Seconds(0.2);
    ASSERT_TRUE(Showing("Interstitial/Close"));
    // Opening the store doesn't count as closing, so the caller is still waiting.
    EXPECT_TRUE(calls.empty());
    Tap("Interstitial/Close");
    EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(Showing("Interstitial"));
    EXPECT_EQ(provider->nextApp(), 1);  // the next ad promotes the next app
}

TEST_F(HouseAdProviderTest, RewardedAdGrantsOnlyAfterItsTenSeconds) {
    Load(true);
    AdManager::ShowRewardedAd(Record("reward"), Record("closed early"));
    EXPECT_TRUE(Showing("Interstitial/Reward"));
    // Five seconds lie past the delay of the close button but short of the ten for the reward, so
    // the ad can be closed and pays nothing.
    w.Seconds(5);
    Tap("Interstitial/Close");
    EXPECT_EQ(calls, (std::vector<std::string>{"closed early"}));

    calls.clear();
    AdManager::ShowRewardedAd(Record("reward"), Record("closed"));
    // The label is read on both sides of the limit, at 9.8 s and at 10.1 s.
    w.Seconds(9.8);
    EXPECT_NE(Label("Interstitial/Reward"), "Reward earned");
    w.Seconds(0.3);
    EXPECT_EQ(Label("Interstitial/Reward"), "Reward earned");
    Tap("Interstitial/Close");
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "reward"}));
}

TEST_F(HouseAdProviderTest, TheLoadedCatalogueReplacesTheLocalListAndSkipsInstalledApps) {
    Load(true);
    fw::HouseAdNativeData installed, other;
    installed.gameName = "Already Here";
    installed.androidPackageName = "com.example.here";
    installed.installed = true;
    other.gameName = "From The Catalogue";
    other.contents = "Served by the publisher.";
    other.androidPackageName = "com.example.served";
    other.androidStoreLink = "https://store.example.com/store/apps/details?id=com.example.served&ref=ad";
    // The installed app stands first on purpose: a provider that simply took the first entry would
    // show "Already Here".
    fw::HouseAdManager::NativeNormalDatas() = {installed, other};
    fw::HouseAdManager::SetLoadedNativeData(true);
    AdManager::ShowInterstitialAd({});
    EXPECT_EQ(Label("Interstitial/Picture/Title"), "From The Catalogue");
    Tap("Interstitial/Picture");
    ASSERT_EQ(eng::Application::OpenedUrls().size(), 1u);
    // A catalogue entry opens its own link unchanged, with the extra query part, while a local
    // entry's link is built from the store prefix and the package name.
    EXPECT_EQ(eng::Application::OpenedUrls()[0], other.androidStoreLink);
}

TEST_F(HouseAdProviderTest, BannerShowsAnAppAndHides) {
    Load(true);
    AdManager::ShowBannerAd();
    // No frame has run since the request, so the banner must appear within the call itself.
    EXPECT_TRUE(Showing("Banner"));
    EXPECT_FALSE(Label("Banner/Caption").empty());
    AdManager::HideBannerAd();
    EXPECT_FALSE(Showing("Banner"));
}

// A list that must be refused, with the text its error has to contain.
struct ListCase {
    const char* file;
    const char* names;  // a part of the error line
};

class HouseAdListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(HouseAdListTest, ABadAppListNamesTheFileAndTheEntry) {
    // One entry is put in beforehand, so a failed read that cleared the list or added to it would
    // change the size.
    std::vector<fw::HouseAdApp> apps(1);
    std::string error;
    const std::string path = testsupport::DataPath(GetParam().file);
    EXPECT_FALSE(fw::HouseAdProvider::ReadAppList(path, apps, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().names), std::string::npos) << error;
    EXPECT_EQ(apps.size(), 1u);  // left as it was
}

// The cases are a bad value, a missing field, a file of the wrong shape and no file at all.
// Entries are counted from zero, so apps[1] is the second one.
INSTANTIATE_TEST_SUITE_P(Files, HouseAdListTest,
                         ::testing::Values(ListCase{"promotion/apps_bad_color.json", "apps[1].color"},
                                           ListCase{"promotion/apps_no_package.json", "apps[0].package"},
                                           ListCase{"promotion/apps_not_a_list.json", "\"apps\""},
                                           ListCase{"promotion/missing.json", "missing.json"}));

TEST(HouseAdListFileTest, ShippedListReads) {
    std::vector<fw::HouseAdApp> apps;
    std::string error;
    ASSERT_TRUE(
        fw::HouseAdProvider::ReadAppList(eng::Assets::FullPath("settings/house_ads.json"), apps, error))
        << error;
    // A lower bound lets the shipped list grow without a change here.
    EXPECT_GE(apps.size(), 3u);
}

}  // namespace
