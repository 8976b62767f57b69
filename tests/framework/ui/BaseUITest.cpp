/*
 * Tests how a UI root builds its screens from templates, initialises them, finds them by class and
 * passes on the back key. The screens here are small recorders that count the calls they receive.
 * The root builds them when its object is activated, so the templates must be set and the screen
 * types registered before that. The screens start out active, and the root's Init is what hides
 * them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTestSupport.h"
#include "framework/ui/BaseUI.h"

namespace {

/// Records how its UI root drives it.
class RecordingScreen : public fw::BaseScreen {
    DALGONA_COMPONENT(RecordingScreen, fw::BaseScreen)
  public:
    int inits = 0, backs = 0;
    // Taken down during Init because the root hides the screen straight afterwards, so the state
    // can't be checked from outside. It is true only if the parents are active too.
    bool activeAtInit = false;
    void Init() override {
        ++inits;
        activeAtInit = gameObject()->activeInHierarchy();
    }
    void Show() override { gameObject()->SetActive(true); }
    void OnClickBackButton() override { ++backs; }
};
// The subclasses add nothing; they exist because GetScreen looks a screen up by its class, which
// needs distinct types.
class FirstScreen : public RecordingScreen {
    DALGONA_COMPONENT(FirstScreen, RecordingScreen)
};
class SecondScreen : public RecordingScreen {
    DALGONA_COMPONENT(SecondScreen, RecordingScreen)
};
// Has no template in TwoScreens, so asking the root for it must fail.
class UnusedScreen : public RecordingScreen {
    DALGONA_COMPONENT(UnusedScreen, RecordingScreen)
};
DALGONA_DEFINE_COMPONENT(RecordingScreen)
DALGONA_DEFINE_COMPONENT(FirstScreen)
DALGONA_DEFINE_COMPONENT(SecondScreen)
DALGONA_DEFINE_COMPONENT(UnusedScreen)

std::shared_ptr<eng::TemplateAsset> ScreenTemplate(const std::string& type) {
    // The type name also serves as the template's name, which the built object then takes over.
    return eng::TemplateAsset::FromData(
        {{"name", type}, {"rect", {{"anchoredPosition", {30, 40}}}}, {"components", {{{"type", type}}}}},
        "<" + type + ">");
}

/// A canvas with a UI root holding a FirstScreen and, listed after it, a SecondScreen.
struct TwoScreens : uitest::UiWorld {
    eng::GameObject* root = nullptr;
    fw::BaseUI* ui = nullptr;
    FirstScreen* first = nullptr;
    SecondScreen* second = nullptr;
    TwoScreens() {
        // A template names its component as text, so the type has to be registered under that name
        // before the root builds the screen.
        eng::TypeRegistry::Add<FirstScreen>();
        eng::TypeRegistry::Add<SecondScreen>();
        root = MakeCanvas("UI")->gameObject();
        // Held inactive until the templates are in place, because activation builds the screens
        // from them.
        root->SetActive(false);
        ui = root->AddComponent<fw::BaseUI>();
        ui->screenTemplates = {ScreenTemplate("FirstScreen"), ScreenTemplate("SecondScreen")};
        root->SetActive(true);
        first = ui->GetScreen<FirstScreen>();
        second = ui->GetScreen<SecondScreen>();
    }
};

TEST(BaseUI, BuildsActiveScreensNamedAfterTheirTemplatesOverTheWholeRoot) {
    TwoScreens s;
    ASSERT_NE(s.first, nullptr);
    ASSERT_NE(s.second, nullptr);
    EXPECT_EQ(s.first->gameObject()->name, "FirstScreen");
    EXPECT_EQ(s.second->gameObject()->name, "SecondScreen");
    EXPECT_EQ(s.first->transform()->parent(), s.root->transform());
    EXPECT_EQ(s.first->gameObject()->rectTransform()->RectSize(), s.root->rectTransform()->RectSize());
    EXPECT_TRUE(s.first->gameObject()->activeSelf());
    EXPECT_TRUE(s.second->gameObject()->activeSelf());
    EXPECT_EQ(s.ui->Canvas(), s.root->GetComponent<eng::Canvas>());
}

TEST(BaseUI, InitRunsEachScreensInitWhileActiveThenHidesIt) {
    TwoScreens s;
    s.ui->Init();
    for (RecordingScreen* screen :
         {static_cast<RecordingScreen*>(s.first), static_cast<RecordingScreen*>(s.second)}) {
        EXPECT_EQ(screen->inits, 1);
        // Init must run before the hiding, so a screen can still rely on being active while it
        // sets itself up.
        EXPECT_TRUE(screen->activeAtInit);
        EXPECT_FALSE(screen->gameObject()->activeSelf());
    }
}

TEST(BaseUI, BackKeyGoesToTheLastListedActiveScreenOnly) {
    TwoScreens s;
    // Init was not called, so both screens are still active and the one listed later takes the
    // key. Once that one is hidden, the key falls to the first, and the second's count stays at 1.
    s.ui->OnClickBackButton();
    EXPECT_EQ(s.first->backs, 0);
    EXPECT_EQ(s.second->backs, 1);
    s.second->Hide();
    s.ui->OnClickBackButton();
    EXPECT_EQ(s.first->backs, 1);
    EXPECT_EQ(s.second->backs, 1);
}

TEST(BaseUI, BackKeyWithNoActiveScreenDoesNothing) {
    TwoScreens s;
    // Init leaves both screens hidden, so the back key has no receiver and neither count changes.
    s.ui->Init();
    s.ui->OnClickBackButton();
    EXPECT_EQ(s.first->backs + s.second->backs, 0);
}

TEST(BaseUI, ShowScreenLeavesTheOthersAsTheyAre) {
    TwoScreens s;
    s.ui->Init();
    // The first screen is shown beforehand so that the test can see ShowScreen add the second
    // without hiding it.
    s.first->Show();
    s.ui->ShowScreen<SecondScreen>();
    EXPECT_TRUE(s.first->gameObject()->activeSelf());
    EXPECT_TRUE(s.second->gameObject()->activeSelf());
}

// Asking for a class without a screen gives null and a log entry with the class name, so a
// forgotten template can be traced.
TEST(BaseUI, MissingScreenClassIsReportedAndYieldsNone) {
    TwoScreens s;
    eng::LogCapture log;
    EXPECT_EQ(s.ui->GetScreen<UnusedScreen>(), nullptr);
    EXPECT_TRUE(log.Contains("UnusedScreen"));
}

}  // namespace
