/*
 * Drives the game's real UI template with injected pointer presses and advancing frames, and
 * checks which actions the screens raise and what they display. GameUI builds the UI at a chosen
 * window size, records the raised actions and calls Init, which leaves the four screens hidden; a
 * test then shows the screen it needs and gives it time to settle before pressing. No controller
 * takes part, so the tests make the calls of a round themselves, such as StartTimer, SetProgress
 * and ShowFinishButton. Screen size, time scale and input are global state, which GameUI restores
 * or resets when it is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Input.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/flow/LoseScreen.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/TitleScreen.h"
#include "game/flow/WinScreen.h"
#include "support/TestSupport.h"

using namespace game;

namespace {

/// The game's UI root from its template on a screen of the test's size, initialised like a round
/// reset, with a player's finger to press named buttons.
struct GameUI : testsupport::WorldFixture {
    // Member initialisers run before the constructor's body, so these hold the size from before
    // SetSize.
    int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    eng::GameObject* root = nullptr;
    MainUI* ui = nullptr;
    int starts = 0, finishes = 0, nexts = 0;
    std::vector<int> selected;

    explicit GameUI(int w = 1080, int h = 1920) {
        eng::Screen::SetSize(w, h);
        std::string error;
        auto t = eng::Assets::Load<eng::TemplateAsset>("ui/MainUI.json", &error);
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor,
        // so a failed load is recorded here and ui stays null.
        EXPECT_TRUE(t) << error;
        if (!t) return;
        root = eng::Instantiate(*t);
        ui = root->GetComponent<MainUI>();
        Frames(1);  // the UI root caches its screens on its first frame
        // The handlers capture this, so a GameUI must stay where it was built; the tests keep it
        // as a local variable. Both result screens raise the same counter, so a test knows which
        // one answered only from the screen it showed.
        ui->titleScreen->StartAction += [this] { ++starts; };
        ui->playScreen->SelectShapeAction += [this](int s) { selected.push_back(s); };
        ui->playScreen->FinishAction += [this] { ++finishes; };
        ui->winScreen->NextAction += [this] { ++nexts; };
        ui->loseScreen->NextAction += [this] { ++nexts; };
        ui->Init();
    }
    ~GameUI() {
        eng::Screen::SetSize(savedW, savedH);
        // The countdown test stops time with a scale of 0, which would freeze later tests if it
        // ended before setting the scale back.
        eng::Time::SetTimeScale(1);
        eng::Input::Reset();
    }
    // Finds hidden objects as well, which the checks on activeSelf rely on. A wrong path is
    // recorded as a failure with its name before null is returned.
    eng::GameObject* Object(const std::string& path) const {
        eng::Transform* t = root->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    eng::Text* Label(const std::string& path) const { return Object(path)->GetComponent<eng::Text>(); }
    // Press and release each get a frame, so the UI handles them one after the other, and both
    // fall on the same point. That point is taken once from where the button is now, so a button
    // still moving in could be missed. The press goes to the position and not to the button, so
    // one that is hidden or no longer accepts input simply does not react.
    void Press(const std::string& path) {
        const glm::vec2 c = eng::RectTransformUtility::GetScreenCenter(Object(path)->rectTransform());
        eng::Input::InjectPointerDown(c);
        Frames(1);
        eng::Input::InjectPointerUp(c);
        Frames(1);
    }
    /// The play screen after its entrance, with a shape chosen on button `button`.
    void ShowPlayAndChoose(int button) {
        ui->playScreen->Show();
        Seconds(1);
        Press("PlayScreen/Select/SelectButton" + std::to_string(button));
    }
    // Joins the two labels into one value to compare, such as "60/00" for a full minute.
    std::string Timer() const {
        return Label("PlayScreen/Gauge/Timer/Seconds")->text + "/" +
               Label("PlayScreen/Gauge/Timer/Hundredths")->text;
    }
};

TEST(GameScreens, UIRootBuildsTheFourScreensAndInitHidesThem) {
    GameUI g;
    ASSERT_NE(g.ui, nullptr);
    // The four pointers are checked first, because the loop below would pass on an empty list.
    ASSERT_NE(g.ui->titleScreen.Get(), nullptr);
    ASSERT_NE(g.ui->playScreen.Get(), nullptr);
    ASSERT_NE(g.ui->winScreen.Get(), nullptr);
    ASSERT_NE(g.ui->loseScreen.Get(), nullptr);
    for (auto& s : g.ui->Screens()) EXPECT_FALSE(s->gameObject()->activeSelf()) << s->gameObject()->name;
}

TEST(GameScreens, StartButtonRaisesStartActionAtEveryClick) {
    GameUI g;
    g.ui->titleScreen->Show();
    g.Seconds(1);
    g.Press("TitleScreen/StartButton");
    EXPECT_EQ(g.starts, 1);
    // The start button has no limit of one press per round, unlike the shape choice and the finish
    // button tested below.
    g.Press("TitleScreen/StartButton");
    EXPECT_EQ(g.starts, 2);
}

// Settings opened during the flight to the table would stay up over the play screen and hide the
// shape choice: the title offers them only until its start button is pressed.
TEST(GameScreens, SettingsAreOfferedOnTheTitleOnlyUntilStartIsPressed) {
    GameUI g;
    g.ui->titleScreen->Show();
    g.Seconds(1);
    eng::GameObject* settings = g.Object("TitleScreen/SettingsButton");
    ASSERT_TRUE(settings->activeInHierarchy());
    g.Press("TitleScreen/StartButton");
    EXPECT_EQ(g.starts, 1);
    EXPECT_FALSE(settings->activeInHierarchy());
    // Hide and Show alone bring the settings back; no Init is needed in between.
    g.ui->titleScreen->Hide();
    g.ui->titleScreen->Show();
    EXPECT_TRUE(settings->activeInHierarchy()) << "the next title offers the settings again";
}

struct NextCase {
    const char* name;
    const char* button;
};

class ResultScreens : public ::testing::TestWithParam<NextCase> {};

TEST_P(ResultScreens, NextButtonRaisesNextAction) {
    GameUI g;
    // The start of the button's path picks the screen, and a path that does not begin with Win is
    // taken as one on the lose screen.
    if (std::string(GetParam().button).starts_with("Win"))
        g.ui->winScreen->Show();
    else
        g.ui->loseScreen->Show();
    g.Seconds(1);
    g.Press(GetParam().button);
    EXPECT_EQ(g.nexts, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultScreens,
                         ::testing::Values(NextCase{"Win", "WinScreen/NextButton"},
                                           NextCase{"Lose", "LoseScreen/NextButton"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameScreens, SelectButtonsOfferDistinctShapesAndOnlyTheFirstChoiceCounts) {
    GameUI g;
    const auto offered = g.ui->playScreen->OfferedShapes();
    // A set drops duplicates, so a size of 3 proves that the three offers differ.
    EXPECT_EQ(std::set<int>(offered.begin(), offered.end()).size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto* icon = g.Object("PlayScreen/Select/SelectButton" + std::to_string(i) + "/Icon")
                               ->GetComponent<eng::Image>();
        // An offered value is an index into shapeInfos, so button i must carry the sprite of shape
        // offered[i].
        EXPECT_EQ(icon->sprite, g.ui->playScreen->shapeInfos[size_t(offered[size_t(i)])].ButtonSprite) << i;
    }
    g.ShowPlayAndChoose(1);
    // The action carries the index of the shape and not the number of the button, so pressing
    // button 1 gives offered[1].
    EXPECT_EQ(g.selected, std::vector<int>{offered[1]});
    // The chosen button and another one are pressed after the choice; a list that still has one
    // entry shows that both were ignored.
    g.Press("PlayScreen/Select/SelectButton1");
    g.Press("PlayScreen/Select/SelectButton2");
    EXPECT_EQ(g.selected.size(), 1u);
    const auto* preview = g.Object("PlayScreen/Gauge/Preview")->GetComponent<eng::Image>();
    EXPECT_EQ(preview->sprite, g.ui->playScreen->shapeInfos[size_t(offered[1])].PreviewSprite);
}

TEST(GameScreens, FinishButtonRaisesFinishActionOnce) {
    GameUI g;
    g.ShowPlayAndChoose(0);
    EXPECT_FALSE(g.Object("PlayScreen/FinishButton")->activeSelf());
    g.ui->playScreen->ShowFinishButton();
    g.Press("PlayScreen/FinishButton");
    EXPECT_EQ(g.finishes, 1);
    // Asking for the button again within the same round does not allow a second finish.
    g.ui->playScreen->ShowFinishButton();
    g.Press("PlayScreen/FinishButton");
    EXPECT_EQ(g.finishes, 1);
}

TEST(GameScreens, CountdownStartsWithStartTimerRunsOnScaledTimeAndFinishesOnce) {
    GameUI g;
    g.ShowPlayAndChoose(2);
    EXPECT_EQ(g.Timer(), "60/00");
    // Choosing a shape does not start the clock: two seconds later it still reads the full minute,
    // until StartTimer is called.
    g.Seconds(2);
    EXPECT_EQ(g.Timer(), "60/00");
    g.ui->playScreen->StartTimer();
    g.Seconds(1.5);
    // 60 less 1.5 leaves about 58.5 s. Only the seconds are compared, as the hundredths depend on
    // how the frames fall.
    EXPECT_EQ(g.Label("PlayScreen/Gauge/Timer/Seconds")->text, "58");
    const std::string paused = g.Timer();
    eng::Time::SetTimeScale(0);
    g.Seconds(3);
    EXPECT_EQ(g.Timer(), paused);
    eng::Time::SetTimeScale(1);
    // About 58.5 s are left, so 59 s run past the end by half a second. The clock stops at zero
    // instead of going negative, and running out raises the finish action by itself.
    g.Seconds(59);
    EXPECT_EQ(g.Timer(), "00/00");
    EXPECT_EQ(g.finishes, 1);
    // Time running out has used up the round's one finish, so the button can no longer raise
    // another.
    g.ui->playScreen->ShowFinishButton();
    g.Press("PlayScreen/FinishButton");
    EXPECT_EQ(g.finishes, 1);
}

TEST(GameScreens, CrownLightsOnlyAboveEightyPercent) {
    GameUI g;
    g.ShowPlayAndChoose(0);
    eng::GameObject* crown = g.Object("PlayScreen/Gauge/CrownActive");
    // Exactly 0.8 fills the gauge to 80 percent but leaves the crown dark, so the bound itself
    // does not count.
    g.ui->playScreen->SetProgress(0.8f);
    EXPECT_FALSE(crown->activeSelf());
    EXPECT_FLOAT_EQ(g.Object("PlayScreen/Gauge/Bar/Fill")->GetComponent<eng::Image>()->fillAmount, 0.8f);
    g.ui->playScreen->SetProgress(0.81f);
    EXPECT_TRUE(crown->activeSelf());
    g.ui->playScreen->SetProgress(0.5f);
    EXPECT_TRUE(crown->activeSelf());  // lit until the next round
}

// The HUD's look at a moment of a round: the progress reached and the seconds run since the countdown
// started, optionally followed by a new round.
struct HudCase {
    const char* name;
    float progress;
    double secondsRun;
    bool newRound;
    // timerRed and pulses are separate because they part at the end: once the time is up the timer
    // stays red but no longer pops.
    bool crownLit, timerRed, pulses, timeUp, goShown;
};

class PlayHud : public ::testing::TestWithParam<HudCase> {};

TEST_P(PlayHud, CrownGaugeTimerAndGoFollowTheRound) {
    const HudCase& c = GetParam();
    GameUI g;
    // Both colours are read before the round starts, so they are the template's own and serve as
    // the normal look to compare with.
    const glm::vec4 normalFill = g.Object("PlayScreen/Gauge/Bar/Fill")->GetComponent<eng::Image>()->color;
    const glm::vec4 normalSeconds = g.Label("PlayScreen/Gauge/Timer/Seconds")->color;
    PlayScreen* play = g.ui->playScreen.Get();
    g.ShowPlayAndChoose(0);
    play->StartTimer();
    play->SetProgress(c.progress);
    g.Seconds(c.secondsRun);
    // The second round begins with Init and a fresh choice, and its progress of 0.3 is below the
    // crown's bound. A lit crown or gold gauge after this could only be left over from the first
    // round.
    if (c.newRound) {
        g.ui->Init();
        g.ShowPlayAndChoose(1);
        play->StartTimer();
        g.Seconds(1);
        play->SetProgress(0.3f);
    }
    eng::GameObject* crown = g.Object("PlayScreen/Gauge/CrownActive");
    EXPECT_EQ(crown->activeSelf(), c.crownLit);
    if (c.crownLit)  // the gold sprite, not the grey one behind it
        EXPECT_NE(crown->GetComponent<eng::Image>()->sprite,
                  g.Object("PlayScreen/Gauge/CrownBack")->GetComponent<eng::Image>()->sprite);
    const glm::vec4 fill = g.Object("PlayScreen/Gauge/Bar/Fill")->GetComponent<eng::Image>()->color;
    EXPECT_EQ(fill, c.crownLit ? play->crownGaugeColor : normalFill);
    EXPECT_EQ(g.Label("PlayScreen/Gauge/Timer/Seconds")->color,
              c.timerRed ? play->warningTimerColor : normalSeconds);
    EXPECT_EQ(g.Object("PlayScreen/Gauge/Timer/TimeUp")->activeSelf(), c.timeUp);
    EXPECT_EQ(g.Object("PlayScreen/Gauge/Timer/Seconds")->activeSelf(), !c.timeUp);
    EXPECT_EQ(g.Object("PlayScreen/Gauge/Timer/Hundredths")->activeSelf(), !c.timeUp);
    // The point between seconds and hundredths shows with them and goes under "Time up".
    eng::GameObject* separator = g.Object("PlayScreen/Gauge/Timer/Hundredths/Separator");
    EXPECT_EQ(separator->activeInHierarchy(), !c.timeUp);
    EXPECT_EQ(separator->GetComponent<eng::Text>()->text, ".");
    eng::GameObject* go = g.Object("PlayScreen/Go");
    // An inactive Go counts as fully faded, so one threshold on the alpha covers both a running
    // fade and a finished one.
    const float goAlpha = go->activeSelf() ? go->GetComponent<eng::CanvasGroup>()->alpha : 0.0f;
    EXPECT_EQ(goAlpha > 0.5f, c.goShown) << goAlpha;
    // Over the next second the timer pops at its tick only while it warns.
    float largest = 0;
    // Sixty frames make up the second. The largest scale seen is kept, because a pop lasts only a
    // moment and a single reading could fall between two of them.
    for (int i = 0; i < 60; ++i) {
        g.Frames(1);
        largest = std::max(largest, g.Object("PlayScreen/Gauge/Timer")->transform()->localScale().x);
    }
    EXPECT_EQ(largest > 1.05f, c.pulses) << largest;
}

// The seconds run come off 60. After 52.5 s there are 7.5 left, so the timer is red and pops.
// After 48.5 s there are 11.5 left, and still 10.5 after the extra second in which the scale is
// watched, so that case never enters the last ten. A run of 61 s is past the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayHud,
    ::testing::Values(HudCase{"CountdownJustStarted", 0.1f, 0.2, false, false, false, false, false, true},
                      HudCase{"BelowEighty", 0.8f, 5, false, false, false, false, false, false},
                      HudCase{"AboveEighty", 0.85f, 5, false, true, false, false, false, false},
                      HudCase{"AboveEightyThenNewRound", 0.9f, 5, true, false, false, false, false, false},
                      HudCase{"LastTenSeconds", 0.5f, 52.5, false, false, true, true, false, false},
                      HudCase{"ElevenSecondsLeft", 0.5f, 48.5, false, false, false, false, false, false},
                      HudCase{"TimeUp", 0.95f, 61, false, true, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameScreens, LevelLabelShowsTheLevel) {
    GameUI g;
    // ResetRound alone sets the label, even while the play screen is hidden after Init.
    g.ui->playScreen->ResetRound(7);
    EXPECT_EQ(g.Label("PlayScreen/Gauge/Level")->text, "LEVEL 7");
}

// The result card's covered line: rounded down, and a win just over the bound never reads as it.
struct CoveredCase {
    float fraction;
    const char* text;
};
class CoveredLine : public ::testing::TestWithParam<CoveredCase> {};
TEST_P(CoveredLine, ReadsTheCoveredPart) {
    EXPECT_EQ(OneButtonScreen::CoveredText(GetParam().fraction), GetParam().text);
}
// Just above 80 percent one decimal is shown, rounded down but at least 80.1: 0.8047 gives 80.4,
// and 0.80004, which would round down to 80.0, gives 80.1. At 0.81 whole percents are back.
// Fractions outside 0 to 1 are held to that range, so 1.5 reads 100 and -0.2 reads 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoveredLine,
    ::testing::Values(CoveredCase{0, "Covered 0 %"}, CoveredCase{0.479f, "Covered 47 %"},
                      CoveredCase{0.7999f, "Covered 79 %"}, CoveredCase{0.8f, "Covered 80 %"},
                      CoveredCase{0.80004f, "Covered 80.1 %"}, CoveredCase{0.8047f, "Covered 80.4 %"},
                      CoveredCase{0.81f, "Covered 81 %"}, CoveredCase{0.999f, "Covered 99 %"},
                      CoveredCase{1, "Covered 100 %"}, CoveredCase{1.5f, "Covered 100 %"},
                      CoveredCase{-0.2f, "Covered 0 %"}));

TEST(GameScreens, ResultScreensShowTheCoveredPartAndAWinCountsUpToTheNewLevel) {
    GameUI g;
    g.ui->loseScreen->ShowCovered(0.42f);
    g.ui->loseScreen->Show();
    EXPECT_EQ(g.Label("LoseScreen/Card/Covered")->text, "Covered 42 %");
    g.ui->winScreen->ShowCovered(0.93f);
    // The levels are given before Show, as the first check after it already expects the old level
    // on the card.
    g.ui->winScreen->SetLevels(4, 5);
    g.ui->winScreen->Show();
    EXPECT_EQ(g.Label("WinScreen/Card/Covered")->text, "Covered 93 %");
    EXPECT_EQ(g.Label("WinScreen/Card/Level")->text, "LEVEL 4") << "the level played first";
    g.Seconds(0.3);
    EXPECT_EQ(g.Label("WinScreen/Card/Level")->text, "LEVEL 4") << "a pause before counting";
    // This is 1.8 s after Show, by which time the pause and the count of one level are over.
    g.Seconds(1.5);
    EXPECT_EQ(g.Label("WinScreen/Card/Level")->text, "LEVEL 5");
    // A later win counts again from its own level, however far.
    g.ui->winScreen->Hide();
    g.ui->winScreen->SetLevels(9, 19);
    g.ui->winScreen->Show();
    EXPECT_EQ(g.Label("WinScreen/Card/Level")->text, "LEVEL 9");
    // At 0.9 s the count from 9 to 19 is under way but not finished, so the label shows neither
    // end. At 1.9 s it has arrived.
    g.Seconds(0.9);
    const std::string midway = g.Label("WinScreen/Card/Level")->text;
    EXPECT_NE(midway, "LEVEL 9");
    EXPECT_NE(midway, "LEVEL 19");
    g.Seconds(1);
    EXPECT_EQ(g.Label("WinScreen/Card/Level")->text, "LEVEL 19");
}

TEST(GameScreens, BackKeyOnTheOneButtonScreensChangesNothing) {
    GameUI g;
    g.ui->titleScreen->Show();
    // Two screens are up together, so a Back that closed either of them or pressed its button
    // would show in the checks below.
    g.ui->winScreen->Show();
    g.ui->OnClickBackButton();
    g.Frames(1);
    EXPECT_TRUE(g.ui->titleScreen->gameObject()->activeSelf());
    EXPECT_TRUE(g.ui->winScreen->gameObject()->activeSelf());
    EXPECT_EQ(g.starts + g.nexts, 0);
}

struct WindowCase {
    const char* name;
    int w, h;
};

class ScreenLayout : public ::testing::TestWithParam<WindowCase> {};

// Every button lies fully on the window and none covers another, in portrait and landscape alike.
TEST_P(ScreenLayout, ButtonsFitTheWindowWithoutOverlapping) {
    GameUI g(GetParam().w, GetParam().h);
    // All the screens are made active at once so that each is laid out and can be measured, and
    // the second that follows lets their entrances end.
    g.ui->SetScreensActive(true);
    g.Seconds(1);
    g.ui->playScreen->ShowFinishButton();
    // Rectangles are compared only within a group, because the screens share the same window and
    // would overlap one another. The finish button is in its group since it was asked for above.
    const std::vector<std::vector<std::string>> groups = {
        {"TitleScreen/StartButton", "TitleScreen/TitlePanel"},
        {"PlayScreen/Select/SelectButton0", "PlayScreen/Select/SelectButton1",
         "PlayScreen/Select/SelectButton2", "PlayScreen/FinishButton", "PlayScreen/Gauge"},
        {"WinScreen/NextButton", "WinScreen/Card"},
        {"LoseScreen/NextButton", "LoseScreen/Card"}};
    for (const auto& group : groups) {
        std::vector<glm::vec4> rects;
        for (const auto& path : group) {
            // The rectangle holds its corner in x and y, its width in z and its height in w. The
            // far edges may pass the window by half a pixel, which leaves room for rounding in the
            // layout.
            const glm::vec4 r = eng::RectTransformUtility::GetScreenRect(g.Object(path)->rectTransform());
            EXPECT_GE(r.x, 0.0f) << path;
            EXPECT_GE(r.y, 0.0f) << path;
            EXPECT_LE(r.x + r.z, float(GetParam().w) + 0.5f) << path;
            EXPECT_LE(r.y + r.w, float(GetParam().h) + 0.5f) << path;
            rects.push_back(r);
        }
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                // Two rectangles are apart if one ends before the other begins on at least one
                // axis. Touching edges pass: a button spanning 0 to 100 and another spanning 100
                // to 200 do not overlap.
                const bool apart =
                    rects[a].x + rects[a].z <= rects[b].x || rects[b].x + rects[b].z <= rects[a].x ||
                    rects[a].y + rects[a].w <= rects[b].y || rects[b].y + rects[b].w <= rects[a].y;
                EXPECT_TRUE(apart) << group[a] << " overlaps " << group[b];
            }
    }
}

// The two landscape windows have the same proportions, so the smaller one checks that the layout
// scales down with the window.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenLayout,
                         ::testing::Values(WindowCase{"Portrait", 1080, 1920},
                                           WindowCase{"Landscape", 1920, 1080},
                                           WindowCase{"SmallLandscape", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
