/*
 * Checks the screen that offers a character for visiting a social page, and the menu slot that
 * advertises the offer. SetUp builds the app root, places the screen from its template on a
 * separate canvas and attaches listeners that record the characters taken and how the screen
 * closed. A press on a network button opens a page, grants the character at once and closes the
 * screen after a delay, while declining closes it straight away. The taken state is kept in the
 * preferences, so these are cleared around each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Sprite.h"
#include "framework/promotion/SocialOfferSlot.h"
#include "framework/promotion/SocialScreen.h"
#include "framework/services/AccessManager.h"
#include "framework/services/GameManager.h"
#include "framework/ui/CautionScreen.h"
#include "framework/ui/CommonUI.h"
#include "support/TestSupport.h"

using fw::SocialScreen;

namespace {

/// The shipped app root and the game's social screen on a canvas of its own.
class SocialScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::DeleteAll();
        eng::Audio::UseNullDevice();
        eng::Screen::SetSize(1080, 1920);
        eng::Application::ClearOpenedUrls();
        eng::Application::SetUrlOpener([](const std::string&) { return true; });
        // Fixes the connection as present, so the tests don't depend on the network of the machine
        // they run on; the offline test overrides it again.
        eng::Application::SetInternetReachabilityOverride(
            eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        eng::Json scene;
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::ReadJsonFile(eng::Assets::FullPath("templates/app/AppRoot.json"), scene,
                                                   error));
        ASSERT_TRUE(eng::SceneLoader::AddObjects(scene, "AppRoot.json", error)) << error;
        w.Seconds(2.1);
        eng::GameObject* canvas = eng::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>()->referenceResolution = {1080, 1920};
        auto screenTemplate = eng::Assets::Load<eng::TemplateAsset>("ui/screens/SocialScreen.json", &error);
        ASSERT_NE(screenTemplate, nullptr) << error;
        screen = eng::Instantiate(*screenTemplate, canvas->transform())->GetComponent<SocialScreen>();
        ASSERT_NE(screen, nullptr);
        // The listeners are attached before the screen is shown, so nothing it reports from then
        // on is missed.
        screen->TakeAction += [this](int id) { taken.push_back(id); };
        screen->CloseAction += [this](bool t) { closed.push_back(t); };
        screen->Show();
        w.Frames(1);
    }
    void TearDown() override {
        eng::Input::Reset();
        // The time scale outlives the test. Left at zero by a test that ended early, it would hold
        // up the timed waits of the tests that follow.
        eng::Time::SetTimeScale(1.0f);
        eng::Application::SetUrlOpener({});
        eng::Application::SetInternetReachabilityOverride(std::nullopt);
        eng::SoundPool::Release();
        eng::PlayerPrefs::DeleteAll();
    }
    void Tap(const char* part) {
        eng::GameObject* o =
            screen->gameObject()->transform()->Find(std::string("Panel/") + part)->gameObject();
        const glm::vec2 at = eng::RectTransformUtility::GetScreenCenter(o->rectTransform());
        eng::Input::InjectPointerDown(at);
        w.Frames(1);
        eng::Input::InjectPointerUp(at);
        w.Frames(1);
    }
    bool Showing() const { return screen->gameObject()->activeSelf(); }
    testsupport::WorldFixture w;
    SocialScreen* screen = nullptr;
    std::vector<int> taken;
    std::vector<bool> closed;
};

TEST_F(SocialScreenTest, ShowsThePreviewOfTheCharacterOnOffer) {
    EXPECT_EQ(SocialScreen::Instance(), screen);
    EXPECT_EQ(SocialScreen::CharacterId(), 1);
    ASSERT_NE(screen->characterImage->sprite, nullptr);
    // The preview's name is the character id written with two digits, so character 1 has "01".
    EXPECT_EQ(screen->characterImage->sprite->name, "01");
    EXPECT_FALSE(screen->takeCharacter());
}

TEST_F(SocialScreenTest, EachNetworkOpensItsPageGrantsAtOnceAndClosesTwoSecondsLater) {
    const char* buttons[] = {"FacebookButton", "InstagramButton", "TwitterButton"};
    for (const char* b : buttons) {
        // The round before closed the screen, so it has to be shown again for the next button.
        screen->Show();
        // Clearing the preferences makes the check below prove that this button granted the offer,
        // not one from an earlier round.
        eng::PlayerPrefs::DeleteAll();
        // The list of opened links keeps growing over the rounds, so the count is compared with
        // the one before the tap.
        const size_t before = eng::Application::OpenedUrls().size();
        Tap(b);
        EXPECT_EQ(eng::Application::OpenedUrls().size(), before + 1) << b;
        EXPECT_TRUE(fw::AccessManager::Social()) << b;
        EXPECT_TRUE(screen->takeCharacter());
        Tap("NotNow");  // ignored while the character is being taken
        EXPECT_TRUE(Showing()) << b;
        // The ignored tap has already used two frames of the delay, so these two seconds end just
        // past the closing time.
        w.Seconds(2.0);
        EXPECT_FALSE(Showing()) << b;
    }
    EXPECT_EQ(taken, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(closed, (std::vector<bool>{true, true, true}));
}

TEST_F(SocialScreenTest, TwoPressesGrantAndCloseTwice) {
    Tap("TwitterButton");
    // A second press during the delay isn't ignored, unlike a press on the decline button: it
    // grants again and leads to a close of its own.
    Tap("TwitterButton");
    w.Seconds(2.1);
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(closed, (std::vector<bool>{true, true}));
}

TEST_F(SocialScreenTest, OfflineTheCharacterIsGrantedAndTheNoInternetDialogSaysWhy) {
    // Overrides the connection that SetUp had set as present. The page can't open now, yet the
    // character is still granted.
    eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::NotReachable);
    Tap("FacebookButton");
    EXPECT_TRUE(eng::Application::OpenedUrls().empty());
    EXPECT_TRUE(fw::CommonUI::Instance()->internetCautionScreen->gameObject()->activeSelf());
    EXPECT_EQ(taken, (std::vector<int>{1}));
    EXPECT_TRUE(fw::AccessManager::Social());
}

TEST_F(SocialScreenTest, ATakenOfferWaitsWhileTimeStandsStill) {
    Tap("InstagramButton");
    eng::Time::SetTimeScale(0.0f);
    // Frames go on running here, but at scale zero they add nothing to the delay. Once the scale
    // is back at 1, 2.1 s are enough to finish it.
    w.Seconds(5);
    EXPECT_TRUE(Showing());
    eng::Time::SetTimeScale(1.0f);
    w.Seconds(2.1);
    EXPECT_FALSE(Showing());
}

TEST_F(SocialScreenTest, NotNowClosesWithoutTheCharacter) {
    Tap("NotNow");
    EXPECT_FALSE(Showing());
    // The recorded value tells whether the character was taken, so declining reports false.
    EXPECT_EQ(closed, (std::vector<bool>{false}));
    EXPECT_TRUE(taken.empty());
    EXPECT_FALSE(fw::AccessManager::Social());
}

TEST(SocialOfferSlotTest, TheOfferShowsOnlyUntilItIsTaken) {
    testsupport::WorldFixture w;
    // This test doesn't use the screen's fixture, so it clears the preferences itself, both before
    // and after.
    eng::PlayerPrefs::DeleteAll();
    eng::GameObject* menu = eng::GameObject::Create("Menu");
    eng::GameObject* offer = eng::GameObject::Create("Offer", menu->transform());
    // The menu is inactive while the slot is added, so the slot has its offer by the time it is
    // first enabled.
    menu->SetActive(false);
    menu->AddComponent<fw::SocialOfferSlot>()->offer = offer;
    menu->SetActive(true);
    EXPECT_TRUE(offer->activeSelf());
    // The slot looks at the taken state when it is enabled, so the menu is switched off and on
    // again for the change to show.
    menu->SetActive(false);
    fw::AccessManager::SetSocial(true);
    menu->SetActive(true);
    EXPECT_FALSE(offer->activeSelf());
    eng::PlayerPrefs::DeleteAll();
}

}  // namespace
