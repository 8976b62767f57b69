/*
 * Drives the shipped rating dialog with taps and the back key, and checks where each way out
 * leads. SetUp builds the app root and opens the dialog, so a test starts at the star box.
 * Submitting a rating is recorded through AccessManager and leads either to the store page or to a
 * second box that offers a support mail. Links are read back from the application, and a counter
 * tells whether the caller's "not now" action ran. The escaping used for the mail is also tested
 * alone, without a scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/promotion/RateAppBox.h"
#include "framework/promotion/RateAppScreen.h"
#include "framework/promotion/RateStar.h"
#include "framework/services/AccessManager.h"
#include "framework/services/GameManager.h"
#include "framework/services/PublishManager.h"
#include "framework/ui/CommonUI.h"
#include "support/TestSupport.h"

using fw::CommonUI;

namespace {

constexpr const char* kDialog = "GameManager/CommonUI/RateAppScreen";

/// The shipped dialog layer after the logo, with links recorded instead of opened.
class RateAppScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::DeleteAll();
        eng::Audio::UseNullDevice();
        eng::Screen::SetSize(1080, 1920);
        eng::Application::ClearOpenedUrls();
        eng::Application::SetUrlOpener([](const std::string&) { return true; });
        eng::Json scene;
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::ReadJsonFile(eng::Assets::FullPath("templates/app/AppRoot.json"), scene,
                                                   error));
        ASSERT_TRUE(eng::SceneLoader::AddObjects(scene, "AppRoot.json", error)) << error;
        w.Seconds(2.1);
        // The common UI has an instance once the app root has been added, so this can't move above
        // that step.
        screen = CommonUI::Instance()->rateAppScreen.Get();
        ASSERT_NE(screen, nullptr);
        CommonUI::ShowRateAppScreen(eng::Action<>([this] { ++notNows; }));
        w.Frames(1);
    }
    void TearDown() override {
        eng::Input::Reset();
        eng::Application::SetUrlOpener({});
        eng::SoundPool::Release();
        eng::PlayerPrefs::DeleteAll();
    }
    eng::GameObject* Find(const std::string& path) const {
        return w.world.Find(std::string(kDialog) + "/" + path);
    }
    /// A press and release on the middle of a named part of the dialog.
    void Tap(const std::string& path) {
        eng::GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        const glm::vec2 at = eng::RectTransformUtility::GetScreenCenter(o->rectTransform());
        eng::Input::InjectPointerDown(at);
        w.Frames(1);
        eng::Input::InjectPointerUp(at);
        w.Frames(1);
    }
    bool Showing(const std::string& path = "") const {
        // An empty path stands for the dialog itself, and a part that isn't found counts as not
        // showing.
        eng::GameObject* o = path.empty() ? w.world.Find(kDialog) : Find(path);
        return o && o->activeInHierarchy();
    }
    void PressBack() {
        // Press and release fall in separate frames, so the key is seen going down and is up again
        // before any later press.
        eng::Input::InjectKeyDown(eng::KeyCode::Escape);
        w.Frames(1);
        eng::Input::InjectKeyUp(eng::KeyCode::Escape);
        w.Frames(1);
    }
    int LitStars() const {
        int lit = 0;
        // The stars are numbered from 1 in the scene. A lit star adds one to the sum and an unlit
        // star adds nothing.
        for (int i = 1; i <= 5; ++i)
            lit += Find("Box/Stars/Star" + std::to_string(i))->GetComponent<fw::RateStar>()->rate();
        return lit;
    }
    testsupport::WorldFixture w;
    fw::RateAppScreen* screen = nullptr;
    int notNows = 0;
};

TEST_F(RateAppScreenTest, SubmitStaysDimmedAndDisabledUntilAStarIsPicked) {
    eng::Button* submit = Find("Box/Submit")->GetComponent<eng::Button>();
    eng::Text* caption = Find("Box/Submit/Label")->GetComponent<eng::Text>();
    EXPECT_FALSE(submit->interactable);
    // The caption's alpha follows the button: 0.33 while disabled and 1 once a star is picked.
    EXPECT_FLOAT_EQ(caption->color.w, 0.33f);
    // A tap on the disabled button must neither close the box nor record a rating.
    Tap("Box/Submit");
    EXPECT_TRUE(Showing("Box"));
    EXPECT_FALSE(fw::AccessManager::RateApp());
    Tap("Box/Stars/Star3");
    EXPECT_EQ(LitStars(), 3);
    EXPECT_TRUE(submit->interactable);
    EXPECT_FLOAT_EQ(caption->color.w, 1.0f);
    // The border marks an unlit star: with three picked, star 2 has lost its border and star 4
    // still has one.
    EXPECT_FALSE(Find("Box/Stars/Star2/Border")->activeSelf());
    EXPECT_TRUE(Find("Box/Stars/Star4/Border")->activeSelf());
    // Picking the same star again keeps the rating; it isn't a toggle that would drop it to two or
    // to none.
    Tap("Box/Stars/Star3");
    EXPECT_EQ(LitStars(), 3);
}

// One rating and what must follow from submitting it.
struct StarCase {
    int stars;
    bool stepTwo;    // the support question follows
    bool storePage;  // the store page opened
};

class RateAppStarsTest : public RateAppScreenTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(RateAppStarsTest, SubmitRecordsTheRatingAndLeadsToStoreOrSupport) {
    const StarCase& c = GetParam();
    Tap("Box/Stars/Star" + std::to_string(c.stars));
    Tap("Box/Submit");
    EXPECT_TRUE(fw::AccessManager::RateApp());
    EXPECT_FALSE(Showing("Box"));
    EXPECT_EQ(Showing("SendEmailBox"), c.stepTwo);
    // The dialog as a whole stays open just when the support question follows; a rating that leads
    // to the store closes it at once.
    EXPECT_EQ(Showing(), c.stepTwo);
    const auto& urls = eng::Application::OpenedUrls();
    EXPECT_EQ(urls.size(), c.storePage ? 1u : 0u);
    // A failed size check doesn't end the test, so the list is tested again before its first entry
    // is read.
    if (c.storePage && !urls.empty()) EXPECT_EQ(urls[0], fw::PublishManager::Settings().androidProductPage);
    EXPECT_EQ(notNows, 0);
}

// The boundary lies between 3 and 4 stars, so both are tried together with the two ends of the
// scale.
INSTANTIATE_TEST_SUITE_P(Stars, RateAppStarsTest,
                         ::testing::Values(StarCase{1, true, false}, StarCase{3, true, false},
                                           StarCase{4, false, true}, StarCase{5, false, true}));

TEST_F(RateAppScreenTest, YesOpensASupportMailWithTheDeviceInItsBody) {
    // The name contains a space so that the escaping shows in the subject. It is shared by the
    // whole process and is put back before the first check that could end the test early.
    eng::Application::productName = "Dalgona Deluxe";
    Tap("Box/Stars/Star2");
    Tap("Box/Submit");
    Tap("SendEmailBox/Yes");
    eng::Application::productName = "Dalgona";
    EXPECT_FALSE(Showing());
    ASSERT_EQ(eng::Application::OpenedUrls().size(), 1u);
    const std::string& url = eng::Application::OpenedUrls()[0];
    const std::string prefix =
        "mailto:" + fw::PublishManager::SupportMail() + "?subject=Dalgona%20Deluxe%20Issue&body=";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // link begins with the prefix.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    const std::string body = url.substr(prefix.size());
    // In a mailto link a plus sign is a literal plus, not a space, so spaces have to arrive as %20
    // and neither character may appear bare.
    EXPECT_EQ(body.find('+'), std::string::npos);
    EXPECT_EQ(body.find(' '), std::string::npos);
    EXPECT_EQ(body.rfind("Device%20Model%20%3A%20", 0), 0u) << body;
    EXPECT_NE(body.find(fw::RateAppScreen::EscapeURL(eng::SystemInfo::operatingSystem())), std::string::npos);
    // The escapes here are %27 for the apostrophe, %3A for the colon and %0A for each line break.
    EXPECT_NE(body.find("Tell%20us%20what%20you%20didn%27t%20like%20%3A%20%0A%0A"), std::string::npos);
}

TEST_F(RateAppScreenTest, NoOnStepTwoClosesWithoutAMail) {
    Tap("Box/Stars/Star1");
    Tap("Box/Submit");
    Tap("SendEmailBox/No");
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(eng::Application::OpenedUrls().empty());
}

TEST_F(RateAppScreenTest, NotNowRunsTheCallerAndBackDoesNot) {
    Tap("Box/NotNow");
    EXPECT_FALSE(Showing());
    EXPECT_EQ(notNows, 1);
    EXPECT_FALSE(fw::AccessManager::RateApp());

    // The first half closed the dialog, so it is opened again. The counter stays at 1 if the back
    // key leaves the caller's action alone.
    CommonUI::ShowRateAppScreen(eng::Action<>([this] { ++notNows; }));
    w.Frames(1);
    EXPECT_EQ(LitStars(), 0);
    int backActions = 0;
    fw::GameManager::BackButtonAction() += [&] { ++backActions; };
    PressBack();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(notNows, 1);
    EXPECT_EQ(backActions, 0);  // the dialog took the key
}

TEST_F(RateAppScreenTest, BackOnStepTwoClosesWithoutAMail) {
    // Three stars are still a low rating, which is what brings up the second box.
    Tap("Box/Stars/Star3");
    Tap("Box/Submit");
    ASSERT_TRUE(Showing("SendEmailBox"));
    PressBack();
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(eng::Application::OpenedUrls().empty());
}

TEST(RateAppEscapeTest, SpacesBecomePercentTwentyAndPlusSignsStayEncoded) {
    // The space becomes %20 and the plus %2B, so the two can still be told apart after decoding.
    EXPECT_EQ(fw::RateAppScreen::EscapeURL("a b+c"), "a%20b%2Bc");
    EXPECT_EQ(fw::RateAppScreen::EscapeURL("Device OS : Linux\n"), "Device%20OS%20%3A%20Linux%0A");
}

}  // namespace
