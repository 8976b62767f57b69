/*
 * Loads the shipped promotion sample and presses its buttons as a player would, then checks which
 * piece opened and what the status line says. Objects are looked up by their path in the scene, so
 * renaming or moving one in the sample file breaks these tests. Each test gets a freshly loaded
 * scene with cleared preferences, and a tap takes two frames.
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
#include "framework/promotion/PromotionSample.h"
#include "framework/services/GameManager.h"
#include "framework/ui/ListIndicator.h"
#include "support/TestSupport.h"

namespace {

/// The shipped sample scene, driven by presses on its buttons.
class PromotionSampleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::DeleteAll();
        eng::Audio::UseNullDevice();
        eng::Screen::SetSize(1080, 1920);
        eng::Application::SetUrlOpener([](const std::string&) { return true; });
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::LoadScene("samples/Promotion.json", error)) << error;
        // Lets the start-up time of the scene pass before the first tap.
        w.Seconds(2.1);
    }
    void TearDown() override {
        eng::Input::Reset();
        eng::Application::SetUrlOpener({});
        eng::SoundPool::Release();
        eng::PlayerPrefs::DeleteAll();
    }
    eng::GameObject* Find(const std::string& path) const { return w.world.Find(path); }
    void Tap(const std::string& path) {
        eng::GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        // The press and the release use this one point, so a button that moves while pressed
        // doesn't shift the release.
        const glm::vec2 at = eng::RectTransformUtility::GetScreenCenter(o->rectTransform());
        eng::Input::InjectPointerDown(at);
        w.Frames(1);
        eng::Input::InjectPointerUp(at);
        w.Frames(1);
    }
    std::string Status() const { return Find("SampleUI/Menu/Status")->GetComponent<eng::Text>()->text; }
    testsupport::WorldFixture w;
};

TEST_F(PromotionSampleTest, EveryButtonOpensItsPiece) {
    Tap("SampleUI/Menu/InterstitialButton");
    EXPECT_TRUE(Find("SampleUI/HouseAds/Interstitial")->activeInHierarchy());
    // The ad's close button appears after three seconds, so an earlier tap would not close it.
    w.Seconds(3.1);
    Tap("SampleUI/HouseAds/Interstitial/Close");
    // All pieces write to the same status line, so it is read right after each one closes, before
    // the next can overwrite it.
    EXPECT_EQ(Status(), "Interstitial closed");

    Tap("SampleUI/Menu/RateButton");
    // The rating dialog belongs to the app's common UI and not to the sample's own objects, hence
    // the other root in its path.
    EXPECT_TRUE(Find("GameManager/CommonUI/RateAppScreen")->activeInHierarchy());
    Tap("GameManager/CommonUI/RateAppScreen/Box/NotNow");
    EXPECT_EQ(Status(), "Not now");

    Tap("SampleUI/Menu/SocialButton");
    EXPECT_TRUE(Find("SampleUI/SocialScreen")->activeInHierarchy());
    Tap("SampleUI/SocialScreen/Panel/NotNow");
    EXPECT_EQ(Status(), "Offer declined");

    const std::string first = Find("SampleUI/Showcase/Opponent1/Name")->GetComponent<eng::Text>()->text;
    EXPECT_FALSE(first.empty());
    Tap("SampleUI/Menu/BannerButton");
    EXPECT_TRUE(Find("SampleUI/HouseAds/Banner")->activeInHierarchy());
}

TEST_F(PromotionSampleTest, ThePagedListTurnsWithItsDots) {
    auto* dots = Find("SampleUI/Showcase/Dots")->GetComponent<fw::ListIndicator>();
    ASSERT_EQ(dots->listNum(), 3);
    EXPECT_TRUE(Find("SampleUI/Showcase/Page1")->activeSelf());
    // Pages are counted from zero: the presses lead from 0 to 1, then to 2, and the third stays at
    // 2 because the list doesn't wrap around.
    Tap("SampleUI/Showcase/NextPage");
    Tap("SampleUI/Showcase/NextPage");
    Tap("SampleUI/Showcase/NextPage");
    EXPECT_EQ(dots->selectedIndex(), 2);
    EXPECT_TRUE(Find("SampleUI/Showcase/Page3")->activeSelf());
    EXPECT_FALSE(Find("SampleUI/Showcase/Page1")->activeSelf());
}

}  // namespace
