/*
 * Raises the main scene's level-stored event twice and reads the headline, names and flags that
 * the opponents component on the real win screen shows afterwards. The MainScene has no stage or
 * UI below it, so the event is raised by hand and no round is played. The flags come from the
 * atlas on the IoGameManager, which is set up before the screen is instantiated.
 */
#include <gtest/gtest.h>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/IoGameManager.h"
#include "game/flow/BeatenOpponents.h"
#include "game/flow/MainScene.h"
#include "support/TestSupport.h"

namespace {

TEST(BeatenOpponentsTest, TheWinScreenNamesThreeOpponentsWithTheirFlagsAtEveryWin) {
    testsupport::WorldFixture w;
    // The whole preference store is cleared here and again at the end, so values do not pass
    // between this test and others.
    eng::PlayerPrefs::DeleteAll();
    fw::DeviceManager::SetCountryName("Japan");
    eng::GameObject* io = eng::GameObject::Create("Io");
    // The component is added while the object is inactive, so flagAtlas is already set when the
    // object becomes active.
    io->SetActive(false);
    io->AddComponent<fw::IoGameManager>()->flagAtlas =
        eng::Assets::Load<eng::SpriteAtlas>("generated/ui/flags.json");
    io->SetActive(true);
    auto* scene = eng::GameObject::Create("MainScene")->AddComponent<game::MainScene>();
    eng::GameObject* canvas = eng::GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    std::string error;
    auto win = eng::Assets::Load<eng::TemplateAsset>("ui/screens/WinScreen.json", &error);
    ASSERT_NE(win, nullptr) << error;
    eng::GameObject* screen = eng::Instantiate(*win, canvas->transform());
    auto* opponents =
        screen->transform()->Find("Opponents")->gameObject()->GetComponent<game::BeatenOpponents>();
    ASSERT_NE(opponents, nullptr);
    EXPECT_TRUE(opponents->names[0]->text.empty());  // nothing drawn before a win
    scene->LevelStoredAction.Invoke(2);
    EXPECT_EQ(opponents->headline->text, "You beat 3 players");
    ASSERT_EQ(opponents->names.size(), 3u);
    std::vector<std::string> first;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(opponents->names[i]->text.empty());
        // size() counts bytes, so the bound of 11 is on the encoded length.
        EXPECT_LE(opponents->names[i]->text.size(), 11u);
        // Every shipped country has a flag, so every opponent shows one.
        EXPECT_NE(opponents->flags[i]->sprite, nullptr);
        first.push_back(opponents->names[i]->text);
    }
    scene->LevelStoredAction.Invoke(3);
    std::vector<std::string> second;
    for (size_t i = 0; i < 3; ++i) second.push_back(opponents->names[i]->text);
    // The lists are compared in order, so one changed name is enough.
    EXPECT_NE(first, second);
    eng::PlayerPrefs::DeleteAll();
}

}  // namespace
