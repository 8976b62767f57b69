/*
 * Plays rounds of the main scene on a stage fixture, with small in-memory templates as its
 * screens. The tests raise the actions of Focus and of the screens directly, advance the fixture's
 * time, and then read which screens are visible, the level label and the stored LevelNum.
 * MainSceneTest loads the scene and runs the one frame that wires the actions, and the level test
 * built on it first chooses what the store holds. The setup tests at the end build their own
 * worlds, because they look at the state before that first frame or at a MainScene with nothing
 * below it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/scene/ChasingCameraUnit.h"
#include "game/StageScene.h"
#include "game/flow/LoseScreen.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/TitleScreen.h"
#include "game/flow/WinScreen.h"

using namespace stagetest;
using eng::PlayerPrefs;

namespace {

/// The four screens as small templates of the real screen classes: the play screen has its level
/// label, gauge and finish button, the others no button (their callbacks are raised directly).
std::vector<std::string> PutScreens() {
    // Stores the data as a template asset under a path and returns that path, which is how
    // StageOptions names the screens.
    auto put = [](const std::string& name, Json data) {
        const std::string path = "tests/game/" + name + ".json";
        eng::Assets::Put(path, eng::TemplateAsset::FromData(std::move(data), path));
        return path;
    };
    auto plain = [&](const char* type) {
        return put(
            type,
            {{"name", type}, {"rect", Json::object()}, {"components", Json::array({{{"type", type}}})}});
    };
    // The component finds its label, gauge and button by path from the template's root, so the
    // names of the children below must match these strings. The tests look up the same children
    // under Main/UI/PlayScreen.
    Json play = {{"name", "PlayScreen"},
                 {"rect", Json::object()},
                 {"components",
                  Json::array({{{"type", "PlayScreen"},
                                {"shapeInfos", Json::array({Json::object(), Json::object(), Json::object()})},
                                {"levelText", "PlayScreen/Level"},
                                {"gauge", "PlayScreen/Gauge"},
                                {"finishButton", "PlayScreen/Finish"}}})},
                 {"children",
                  Json::array({{{"name", "Level"},
                                {"rect", Json::object()},
                                {"components", Json::array({{{"type", "Text"}}})}},
                               {{"name", "Gauge"},
                                {"rect", Json::object()},
                                {"components", Json::array({{{"type", "Image"}}})}},
                               {{"name", "Finish"},
                                {"rect", Json::object()},
                                {"components", Json::array({{{"type", "Image"}}, {{"type", "Button"}}})}}})}};
    return {plain("TitleScreen"), put("PlayScreen", play), plain("WinScreen"), plain("LoseScreen")};
}

// The Main/ prefix puts the stage below the object that carries MainScene, which is why the tests
// find things under paths such as Main/UI/PlayScreen/Level.
StageOptions UnderMainScene() {
    StageOptions o;
    o.withRig = true;
    o.prefix = "Main/";
    o.screenTemplates = PutScreens();
    return o;
}

class MainSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store must be ready before the fixture is built, because the level shown after the
        // first frame comes from it. Deleting the key first makes a stored value of 0 mean a first
        // launch, whatever an earlier test left behind.
        PlayerPrefs::DeleteKey("LevelNum");
        if (stored > 0) PlayerPrefs::SetInt("LevelNum", stored);
        fixture = std::make_unique<StageFixture>(UnderMainScene());
        ASSERT_TRUE(fixture->loaded);
        scene = fixture->world.Find("Main")->GetComponent<game::MainScene>();
        ASSERT_NE(scene, nullptr);
        fixture->Frames(1);  // the controller wires the screens the UI root cached at load
        ui = scene->mainUI();
        ASSERT_NE(ui, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(ui->titleScreen && ui->playScreen && ui->winScreen && ui->loseScreen);
        focus = fixture->focus();
    }
    // The store outlives the fixture, and a win writes a new level to it that the next test would
    // otherwise start from.
    void TearDown() override { PlayerPrefs::DeleteKey("LevelNum"); }

    StageFixture& s() { return *fixture; }
    /// From the title through the camera flight to the play screen.
    void PlayState() {
        ui->titleScreen->StartAction.Invoke();
        // The flight ends between 0.9 and 1.1 s after the start, as the full-round test checks, so
        // this waits just past it.
        s().Seconds(1.1);
        ASSERT_EQ(Visible(), "play");
    }
    /// Which screens are visible, as a word per screen ("title", "play", "win", "lose").
    std::string Visible() const {
        // Two visible screens give two words, such as "title play", so comparing with a single
        // word also proves the other three hidden. An empty string means that no screen is up.
        std::string out;
        auto add = [&](fw::BaseScreen* screen, const char* word) {
            if (screen && screen->gameObject()->activeInHierarchy())
                out += out.empty() ? word : std::string(" ") + word;
        };
        add(ui->titleScreen.Get(), "title");
        add(ui->playScreen.Get(), "play");
        add(ui->winScreen.Get(), "win");
        add(ui->loseScreen.Get(), "lose");
        return out;
    }
    std::string LevelLabel() const {
        return fixture->world.Find("Main/UI/PlayScreen/Level")->GetComponent<eng::Text>()->text;
    }

    int stored = 0;  // the level in the store before the scene loads, 0 for none
    std::unique_ptr<StageFixture> fixture;
    // These three point into the fixture's world and are valid only as long as the fixture lives.
    game::MainScene* scene = nullptr;
    game::MainUI* ui = nullptr;
    game::Focus* focus = nullptr;
};

TEST_F(MainSceneTest, StartsOnTheTitleWithEveryEventWiredOnce) {
    EXPECT_EQ(Visible(), "title");
    // A second handler on one of these actions would run its step of the round twice, so the exact
    // count matters and not just that something is wired.
    auto expectOnce = [&] {
        EXPECT_EQ(ui->titleScreen->StartAction.Count(), 1u);
        EXPECT_EQ(ui->playScreen->SelectShapeAction.Count(), 1u);
        EXPECT_EQ(ui->playScreen->FinishAction.Count(), 1u);
        EXPECT_EQ(focus->PrickStartAction.Count(), 1u);
        EXPECT_EQ(focus->FirstPrickAction.Count(), 1u);
        EXPECT_EQ(focus->ProgressAction.Count(), 1u);
        EXPECT_EQ(focus->WinAction.Count(), 1u);
        EXPECT_EQ(focus->LoseAction.Count(), 1u);
        EXPECT_EQ(ui->winScreen->NextAction.Count(), 1u);
        EXPECT_EQ(ui->loseScreen->NextAction.Count(), 1u);
    };
    expectOnce();
    // Each pass ends one round with a win and one with a loss, so six resets follow the first
    // wiring. A handler added at each reset would bring a count to 7. The waits of 1.1 and 2.1 s
    // run just past the delays before the win and lose screens.
    for (int round = 0; round < 3; ++round) {
        focus->WinAction.Invoke();
        s().Seconds(1.1);
        ui->winScreen->NextAction.Invoke();
        focus->LoseAction.Invoke();
        s().Seconds(2.1);
        ui->loseScreen->NextAction.Invoke();
    }
    expectOnce();
    EXPECT_EQ(Visible(), "title");
}

TEST_F(MainSceneTest, AFullRoundThroughTheWiredEvents) {
    auto* rig = s().Get<fw::ChasingCameraUnit>("CameraRig");
    ui->titleScreen->StartAction.Invoke();
    s().Seconds(0.9);
    EXPECT_EQ(Visible(), "title") << "the title stays during the flight";
    s().Seconds(0.2);
    EXPECT_EQ(Visible(), "play");
    EXPECT_LT(glm::distance(rig->transform()->position(), focus->transform()->position()), 1e-5f);
    EXPECT_EQ(rig->Length(), 2.0f) << "Focus view";

    ui->playScreen->SelectShapeAction.Invoke(0);
    ASSERT_NE(s().candy()->model(), nullptr);
    // Less than one second has come off the 60 by now, so the countdown began later than 1.2 s
    // after the choice and before the 2.2 s were up.
    s().Seconds(2.2);  // arm, needle, then pricking: the countdown runs
    EXPECT_LT(ui->playScreen->RemainTime(), 60.0f);
    EXPECT_GT(ui->playScreen->RemainTime(), 59.0f);
    eng::GameObject* finish = s().world.Find("Main/UI/PlayScreen/Finish");
    EXPECT_FALSE(finish->activeSelf());
    // Asserted, because the finish button and the gauge below change only if this prick is
    // accepted. One accepted prick fills 0.025 of the gauge, a fortieth.
    ASSERT_TRUE(focus->CheckPrick(s().OnSegment(0, 0.5f)));
    EXPECT_TRUE(finish->activeSelf()) << "first prick shows the finish button";
    EXPECT_NEAR(s().world.Find("Main/UI/PlayScreen/Gauge")->GetComponent<eng::Image>()->fillAmount, 0.025f,
                1e-6f);

    ui->playScreen->FinishAction.Invoke();
    s().Seconds(3.0);  // judged at 1 s, the loss is raised at 3.1 s
    EXPECT_EQ(Visible(), "play");
    s().Seconds(0.2);
    EXPECT_EQ(Visible(), "");
    // This is 5.0 s after the finish and 1.9 s after the loss at 3.1 s, so the wait is not over.
    // The next step reaches 5.2 s, past the 5.1 s at which the screen is due.
    s().Seconds(1.8);
    EXPECT_EQ(Visible(), "") << "the lose screen waits 2 s after the loss";
    s().Seconds(0.2);
    EXPECT_EQ(Visible(), "lose");
    ui->loseScreen->NextAction.Invoke();
    EXPECT_EQ(Visible(), "title");
    // Next after a loss also clears the stage: the candy's model is gone and the camera is back at
    // its opening distance, ready for a new choice of shape.
    EXPECT_EQ(s().candy()->model(), nullptr);
    EXPECT_EQ(rig->Length(), 3.0f) << "Init view";
}

TEST_F(MainSceneTest, WinShowsTheWinScreenOneSecondLaterWithNothingInBetween) {
    PlayState();
    focus->WinAction.Invoke();
    EXPECT_EQ(Visible(), "");
    EXPECT_TRUE(s().Find("VictoryEffect")->activeSelf()) << "the stage shows the win tableau";
    // The checks at 0.95 s and 1.05 s enclose the one-second delay, so a screen that comes clearly
    // too early or too late fails.
    s().Seconds(0.95);
    EXPECT_EQ(Visible(), "");
    s().Seconds(0.1);
    EXPECT_EQ(Visible(), "win");
    ui->winScreen->NextAction.Invoke();
    EXPECT_EQ(Visible(), "title");
}

TEST_F(MainSceneTest, LoseShowsTheLoseScreenTwoSecondsLater) {
    PlayState();
    focus->LoseAction.Invoke();
    EXPECT_EQ(Visible(), "");
    // As with the win, the checks at 1.95 s and 2.05 s enclose the delay, here two seconds.
    s().Seconds(1.95);
    EXPECT_EQ(Visible(), "");
    s().Seconds(0.1);
    EXPECT_EQ(Visible(), "lose");
}

/// The level in the store at start, and what the play screen shows before and after a round.
struct LevelCase {
    int stored;  // 0: nothing stored
    bool win;
    // A storedAfter of -1 means that the key is still absent, since the test reads it with -1 as
    // the default.
    int shown, storedAfter, shownAfter;
};
class MainSceneLevelTest : public MainSceneTest, public ::testing::WithParamInterface<LevelCase> {
  protected:
    void SetUp() override {
        // This has to come before the base SetUp, which writes the value to the store and then
        // loads the scene.
        stored = GetParam().stored;
        MainSceneTest::SetUp();
    }
};

// The round is ended straight from the title, as only the level matters here. With 4 stored and a
// win, the field and label start at 4, the field is still 4 while the win screen is up, and after
// Next the store, the field and the label all hold 5.
TEST_P(MainSceneLevelTest, TheLevelIsReadAtEveryResetAndRaisedByAWin) {
    const LevelCase& c = GetParam();
    EXPECT_EQ(scene->levelNum(), c.shown);
    EXPECT_EQ(LevelLabel(), "LEVEL " + std::to_string(c.shown));
    if (c.win) {
        focus->WinAction.Invoke();
        s().Seconds(1.1);
        EXPECT_EQ(scene->levelNum(), c.shown) << "the field waits for the next reset";
        ui->winScreen->NextAction.Invoke();
    } else {
        focus->LoseAction.Invoke();
        s().Seconds(2.1);
        ui->loseScreen->NextAction.Invoke();
    }
    // A loss writes nothing: after a first launch the key is still missing although the label
    // reads LEVEL 1, and a stored 4 stays 4.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum", -1), c.storedAfter);
    EXPECT_EQ(scene->levelNum(), c.shownAfter);
    EXPECT_EQ(LevelLabel(), "LEVEL " + std::to_string(c.shownAfter));
}

INSTANTIATE_TEST_SUITE_P(Rounds, MainSceneLevelTest,
                         ::testing::Values(LevelCase{0, true, 1, 2, 2}, LevelCase{0, false, 1, -1, 1},
                                           LevelCase{4, true, 4, 5, 5}, LevelCase{4, false, 4, 4, 4}),
                         [](const auto& info) {
                             // GoogleTest needs a different name for each case, so both the stored
                             // level and the result go into it, as in stored_4_win.
                             return std::string(info.param.stored
                                                    ? "stored_" + std::to_string(info.param.stored)
                                                    : "first_launch") +
                                    (info.param.win ? "_win" : "_loss");
                         });

// The controller needs the UI root's screens when it wires: they are cached when the root builds
// them at load, so the first frame already wires everything and shows the title (no frame to wait).
TEST(MainSceneSetupTest, TheScreensAreReadyAtLoadAndTheFirstFrameShowsTheTitle) {
    StageFixture fixture(UnderMainScene());
    ASSERT_TRUE(fixture.loaded);
    game::MainUI* ui = fixture.world.Find("Main")->GetComponent<game::MainScene>()->mainUI();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->ScreensReady());
    ASSERT_TRUE(ui->titleScreen && ui->playScreen && ui->winScreen && ui->loseScreen);
    // Loading builds the screens but wires nothing, so the count goes from 0 here to 1 after the
    // first frame.
    EXPECT_EQ(ui->titleScreen->StartAction.Count(), 0u);
    fixture.Frames(1);
    EXPECT_EQ(ui->titleScreen->StartAction.Count(), 1u);
    EXPECT_EQ(ui->loseScreen->NextAction.Count(), 1u);
    EXPECT_TRUE(ui->titleScreen->gameObject()->activeInHierarchy());
    EXPECT_FALSE(ui->playScreen->gameObject()->activeInHierarchy());
}

TEST(MainSceneSetupTest, WithoutTheStageAndUIBelowItReportsAndDoesNothing) {
    testsupport::WorldFixture w;
    // The capture must exist before the component is added, so that an error logged at once is
    // caught as well as one from the three frames.
    eng::LogCapture log;
    eng::GameObject* main = eng::GameObject::Create("Main");
    main->AddComponent<game::MainScene>();
    w.Frames(3);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "MainScene"));
}

}  // namespace
