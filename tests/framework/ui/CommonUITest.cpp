/*
 * Builds an app root from JSON in a fresh world and drives its dialog layer through static calls,
 * button clicks and injected key presses. Dialog and AppRoot describe the object tree, the fixture
 * loads it through SceneLoader, and the tests then check active flags, texts, opened URLs, the
 * quit request and callback counts. The back key runs through most of this: an open dialog may
 * take the press, otherwise it reaches the game's back action, which the fixture counts.
 * Preferences, URL opener, reachability override, time scale and input are process-wide, so they
 * are reset around each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/services/GameManager.h"
#include "framework/services/PublishManager.h"
#include "framework/ui/CautionScreen.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/LogoScreen.h"
#include "support/TestSupport.h"

using fw::CautionScreen;
using fw::CommonUI;
using fw::GameManager;

namespace {

// Describes one inactive dialog object whose CautionScreen refers to its parts by absolute path.
// The paths assume the dialog hangs directly under App/UI, as AppRoot places it; with name "Exit"
// the head is looked up at "App/UI/Exit/Head". Moving the dialog in the tree means changing these
// strings too.
eng::Json Dialog(const char* name, bool withNo) {
    eng::Json children = {
        {{"name", "Head"}, {"rect", eng::Json::object()}, {"components", {{{"type", "Text"}}}}},
        {{"name", "Body"}, {"rect", eng::Json::object()}, {"components", {{{"type", "Text"}}}}},
        {{"name", "Ok"},
         {"rect", eng::Json::object()},
         {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}}};
    eng::Json screen = {{"type", "CautionScreen"},
                        {"head", std::string("App/UI/") + name + "/Head"},
                        {"body", std::string("App/UI/") + name + "/Body"},
                        {"okButton", std::string("App/UI/") + name + "/Ok"}};
    // The child and the reference to it are added together, so a dialog without a No button
    // carries no path that leads nowhere.
    if (withNo) {
        children.push_back({{"name", "No"},
                            {"rect", eng::Json::object()},
                            {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
        screen["noButton"] = std::string("App/UI/") + name + "/No";
    }
    return {{"name", name},
            {"active", false},
            {"rect", eng::Json::object()},
            {"components", {screen}},
            {"children", children}};
}

// The app root as the first scene holds it: the game manager with the dialog layer as its child.
eng::Json AppRoot() {
    eng::Json common = {{"type", "CommonUI"},
                        {"blind", "App/UI/Blind"},
                        {"preloadObjects", {"App/UI/Preload"}},
                        {"cautionScreen", "App/UI/Caution"},
                        {"internetCautionScreen", "App/UI/Internet"},
                        {"exitScreen", "App/UI/Exit"},
                        {"logoScreen", "App/UI/Logo"}};
    eng::Json canvas = {{"type", "Canvas"}};
    eng::Json children = eng::Json::array();
    children.push_back(Dialog("Caution", true));
    children.push_back(Dialog("Internet", false));
    children.push_back(Dialog("Exit", true));
    // Blind has no "active" entry, while Preload and Logo are inactive here. Start-up reverses all
    // three, so the start-up test cannot pass on the states written in the JSON.
    children.push_back({{"name", "Blind"}, {"rect", eng::Json::object()}});
    children.push_back({{"name", "Preload"}, {"active", false}});
    eng::Json logo = {{"type", "LogoScreen"}};
    children.push_back({{"name", "Logo"}, {"active", false}, {"components", eng::Json::array({logo})}});
    eng::Json ui = {{"name", "UI"},
                    {"rect", eng::Json::object()},
                    {"components", eng::Json::array({canvas, common})},
                    {"children", children}};
    eng::Json manager = {{"type", "GameManager"}};
    eng::Json app = {
        {"name", "App"}, {"components", eng::Json::array({manager})}, {"children", eng::Json::array({ui})}};
    eng::Json publish = {{"type", "PublishManager"},
                         {"settingsFile", testsupport::DataPath("services/publisher.json")}};
    // Publish stands beside App as a second root object, after it in the list; the test of the
    // second app root relies on App coming first.
    eng::Json publishObject = {{"name", "Publish"}, {"components", eng::Json::array({publish})}};
    return {{"objects", eng::Json::array({app, publishObject})}};
}

class CommonUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::DeleteAll();
        eng::Application::ClearOpenedUrls();
        eng::Application::SetUrlOpener([](const std::string&) { return true; });
        eng::Application::ResetQuit();
        std::string error;
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use ui
        // without checking it.
        ASSERT_TRUE(eng::SceneLoader::AddObjects(AppRoot(), "<app>", error)) << error;
        ui = CommonUI::Instance();
        ASSERT_NE(ui, nullptr);
        // Counts the back presses that get past the dialogs and reach the game.
        GameManager::BackButtonAction() += [this] { ++backActions; };
    }
    // Undoes the settings that live outside the world, including the time scale, which would stay
    // at zero if the logo test stopped before it lifted its pause.
    void TearDown() override {
        eng::Application::SetUrlOpener({});
        eng::Application::SetInternetReachabilityOverride(std::nullopt);
        eng::Application::ResetQuit();
        eng::Time::SetTimeScale(1.0f);
        eng::Input::Reset();
        eng::PlayerPrefs::DeleteAll();
    }
    // The result of the lookup is dereferenced at once, so the name must be an existing child of
    // App/UI. Inactive dialogs are found as well, which the tests need before the first Show.
    CautionScreen* Screen(const char* name) const {
        return w.world.Find(std::string("App/UI/") + name)->GetComponent<CautionScreen>();
    }
    bool Showing(const char* name) const { return w.world.Find(std::string("App/UI/") + name)->activeSelf(); }
    // Down and up get a frame each, so the press is seen by one update and the key is free again
    // before the next call.
    void PressBack() {
        eng::Input::InjectKeyDown(eng::KeyCode::Escape);
        w.Frames(1);
        eng::Input::InjectKeyUp(eng::KeyCode::Escape);
        w.Frames(1);
    }
    testsupport::WorldFixture w;
    CommonUI* ui = nullptr;
    int backActions = 0;
};

// The first three checks run before any frame, so they prove that loading alone shows the logo and
// hides the blind. The preload objects stay active for one frame and are switched off by it.
TEST_F(CommonUITest, StartUpShowsTheLogoAndHidesTheBlindAndThePreloadObjectsAfterTheFirstFrame) {
    EXPECT_TRUE(w.world.Find("App/UI/Logo")->activeSelf());
    EXPECT_TRUE(w.world.Find("App/UI/Preload")->activeSelf());
    EXPECT_FALSE(w.world.Find("App/UI/Blind")->activeSelf());
    EXPECT_TRUE(w.world.Find("App")->dontDestroyOnLoad);
    w.Frames(1);
    EXPECT_FALSE(w.world.Find("App/UI/Preload")->activeSelf());
}

// Each press is consumed by one dialog at most, the no-internet one before the caution one.
TEST_F(CommonUITest, BackKeyClosesTheNoInternetDialogFirstThenTheCautionDialog) {
    int okRuns = 0;
    CommonUI::ShowCautionScreen(std::nullopt, std::string("Body"));
    // Shows the same dialog again with just an Ok callback. The count tells whether the back key
    // runs the Ok action or merely hides the dialog.
    Screen("Caution")->Show(eng::Action<>([&] { ++okRuns; }));
    CommonUI::ShowInternetCautionScreen();

    PressBack();
    EXPECT_FALSE(Showing("Internet"));
    EXPECT_TRUE(Showing("Caution"));
    EXPECT_EQ(okRuns, 0);

    PressBack();
    EXPECT_FALSE(Showing("Caution"));
    EXPECT_EQ(okRuns, 1);
    EXPECT_EQ(backActions, 0);

    // With both dialogs closed the third press is the first one the game hears of.
    PressBack();
    EXPECT_EQ(backActions, 1);
}

TEST_F(CommonUITest, ForceUpdateDialogCannotBeDismissed) {
    CommonUI::ShowForceUpdateScreen();
    EXPECT_EQ(Screen("Caution")->head->text, CommonUI::forceUpdateHead);
    EXPECT_EQ(Screen("Caution")->body->text, CommonUI::forceUpdateBody);
    PressBack();
    EXPECT_TRUE(Showing("Caution"));
    Screen("Caution")->okButton->onClick.Invoke();
    EXPECT_TRUE(Showing("Caution"));
    // Two entries are expected because the back press and the Ok click each open the store page,
    // and neither closes the dialog.
    const std::vector<std::string> store(2,
                                         "https://store.example.com/store/apps/details?id=com.example.game");
    EXPECT_EQ(eng::Application::OpenedUrls(), store);
    EXPECT_EQ(backActions, 0);
}

TEST_F(CommonUITest, QuitDialogLetsTheBackKeyPassAndItsOkQuits) {
    CommonUI::ShowExitScreen();
    CautionScreen* exit = Screen("Exit");
    EXPECT_EQ(exit->head->text, "Quit " + eng::Application::productName + "?");
    EXPECT_EQ(exit->body->text, CommonUI::exitBody);
    EXPECT_TRUE(exit->noButton->gameObject()->activeSelf());
    // False means the press was not consumed, which is why the press below still reaches the game
    // while the dialog stays open.
    EXPECT_FALSE(ui->OnClickBackButton());
    PressBack();
    EXPECT_EQ(backActions, 1);
    EXPECT_TRUE(Showing("Exit"));

    exit->noButton->onClick.Invoke();
    EXPECT_FALSE(Showing("Exit"));
    EXPECT_FALSE(eng::Application::QuitRequested());
    // No has closed the dialog without requesting a quit, so it is shown again before Ok is tried.
    CommonUI::ShowExitScreen();
    exit->okButton->onClick.Invoke();
    EXPECT_TRUE(eng::Application::QuitRequested());
}

TEST_F(CommonUITest, CautionWithoutHeadHidesTheHeadAndTheNoButton) {
    CommonUI::ShowExitScreen();  // leaves a head text and a visible No on another dialog
    CautionScreen* c = Screen("Caution");
    // Gives the dialog a head and a visible No first. Without this the checks below could pass on
    // leftover defaults instead of proving that the next call hides both.
    c->Show(std::string("Old"), std::string("Old"), {}, {}, true);
    CommonUI::ShowCautionScreen(std::nullopt, std::string("Only a body"));
    EXPECT_FALSE(c->head->gameObject()->activeSelf());
    EXPECT_TRUE(c->body->gameObject()->activeSelf());
    EXPECT_EQ(c->body->text, "Only a body");
    EXPECT_FALSE(c->noButton->gameObject()->activeSelf());
    // No Ok callback was passed, and Ok must still close the dialog.
    c->okButton->onClick.Invoke();
    EXPECT_FALSE(Showing("Caution"));
}

// A second Show replaces the stored callback instead of adding to it, so the result is {2} and not
// {1, 2}.
TEST_F(CommonUITest, OnlyTheLatestStoredCallbackRuns) {
    std::vector<int> runs;
    CautionScreen* c = Screen("Caution");
    c->Show(std::string("A"), std::string("B"), eng::Action<>([&] { runs.push_back(1); }));
    c->Show(std::string("A"), std::string("B"), eng::Action<>([&] { runs.push_back(2); }));
    c->OnClickOkButton();
    EXPECT_EQ(runs, std::vector<int>{2});
}

TEST_F(CommonUITest, AdCautionNeedsTheInternet) {
    eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::NotReachable);
    CommonUI::ShowAdCautionScreen();
    EXPECT_FALSE(Showing("Caution"));
    // Mobile data counts as being online; Wi-Fi is not required.
    eng::Application::SetInternetReachabilityOverride(
        eng::NetworkReachability::ReachableViaCarrierDataNetwork);
    CommonUI::ShowAdCautionScreen();
    EXPECT_TRUE(Showing("Caution"));
    EXPECT_EQ(Screen("Caution")->head->text, CommonUI::adCautionHead);
}

TEST_F(CommonUITest, LogoHidesAfterTwoRealSecondsAtTimeScaleZeroThenTheGameHearsOfIt) {
    bool logoHiddenWhenTold = false;
    int ends = 0;
    // Records the logo state at the moment of the call, which proves the order: first the logo
    // goes, then the game is told.
    GameManager::EndLogoScreenAction() += [&] {
        ++ends;
        logoHiddenWhenTold = !fw::LogoScreen::Active();
    };
    // Pausing sets the time scale to zero, so the logo can go away only if its timer ignores
    // scaled time.
    GameManager::SetPause(true);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    w.Seconds(1.9);
    EXPECT_TRUE(fw::LogoScreen::Active());
    EXPECT_EQ(ends, 0);
    // The total is now 1.9 + 0.2 = 2.1 seconds, just past the two-second limit.
    w.Seconds(0.2);
    EXPECT_FALSE(fw::LogoScreen::Active());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(logoHiddenWhenTold);
    // A further wait shows that the end is reported once and not on every later frame.
    w.Seconds(3.0);
    EXPECT_EQ(ends, 1);
    GameManager::SetPause(false);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(CommonUITest, SecondAppRootDeactivatesItselfAndLeavesTheFirstInCharge) {
    GameManager* first = GameManager::Instance();
    std::string error;
    std::vector<eng::GameObject*> created;
    ASSERT_TRUE(eng::SceneLoader::AddObjects(AppRoot(), "<again>", error, &created)) << error;
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(CommonUI::Instance(), ui);
    // Index 0 is the App object, because AppRoot lists it before Publish.
    EXPECT_FALSE(created.at(0)->activeSelf());
}

TEST_F(CommonUITest, BlindShowsAndHides) {
    CommonUI::ShowBlind();
    // Showing reads just the active flag, so it also works for the blind, which has no
    // CautionScreen.
    EXPECT_TRUE(Showing("Blind"));
    CommonUI::HideBlind();
    EXPECT_FALSE(Showing("Blind"));
}

}  // namespace
