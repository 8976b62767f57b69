/*
 * Checks that the app-level services belong to one world and leave nothing behind when it ends.
 * The first test runs two app lifetimes in one process, leaves traces in the first and looks for
 * them in the second. The other test calls static operations in a world without the services and
 * expects one recognisable error line and a default answer, while sound playback stays silent. The
 * fixture resets the process-wide parts: preferences, audio device, screen size and sound pool.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundPool.h"
#include "framework/scene/ObjectManager.h"
#include "framework/services/AccessManager.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/GameManager.h"
#include "framework/services/IoGameManager.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/LogoScreen.h"
#include "support/TestSupport.h"

using fw::DeviceManager;
using fw::GameManager;
using fw::IoGameManager;
using fw::ObjectManager;
using fw::SoundManager;

namespace {

/// One run of the app: a world holding the shipped app-level objects and an object pool, current
/// while it lives.
struct AppLifetime {
    // Both members are built before this body runs, so the objects created here land in this
    // world.
    AppLifetime() {
        eng::Json scene;
        std::string error;
        EXPECT_TRUE(
            eng::SceneLoader::ReadJsonFile(eng::Assets::FullPath("templates/app/AppRoot.json"), scene, error))
            << error;
        EXPECT_TRUE(eng::SceneLoader::AddObjects(scene, "AppRoot.json", error)) << error;
        eng::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
        world.RunSeconds(2.1);  // past the logo: the clips are loaded
    }
    eng::World world;
    // Declared after world on purpose: members are destroyed in reverse order, so the scope ends
    // while the world it refers to still exists.
    eng::World::Scope current{world};
};

class AppLifetimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        eng::PlayerPrefs::DeleteAll();
        eng::Audio::UseNullDevice();
        // Gives a ratio of 1920 / 1080, about 1.78, which the second lifetime must measure for
        // itself.
        eng::Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        eng::SoundPool::Release();
        eng::PlayerPrefs::DeleteAll();
        eng::Log::SetStderrEnabled(true);
    }
};

TEST_F(AppLifetimeTest, ASecondLifetimeStartsWithNothingOfTheFirst) {
    // Lives outside the block of the first run, so the lambda's reference would still be valid if
    // the subscription leaked. The second run's logo would then raise it to 1.
    int firstRunEnds = 0;
    {
        AppLifetime first;
        ASSERT_NE(SoundManager::Instance(), nullptr);
        GameManager::EndLogoScreenAction() += [&] { ++firstRunEnds; };
        GameManager::SetPause(true);
        // Far from the real ratio, so a leaked value could not be mistaken for a measured one.
        DeviceManager::SetScreenRatio(9.0f);
        SoundManager::PlayLoop("music");
        SoundManager::PlayLoop("dance");  // a second loop source is made for it
        // One source comes from the scene and one was added while the first was busy with "music".
        // The second lifetime must be back to one.
        ASSERT_EQ(SoundManager::Sources().LoopList.size(), 2u);
        eng::GameObject* pooled = eng::GameObject::Create("Coin");
        ObjectManager::Push(pooled);
        // Confirms that the pool really existed, otherwise the later check for its absence would
        // prove nothing.
        ASSERT_TRUE(ObjectManager::HasPool("Coin"));
    }
    // Between the two, nothing is live and every figure reads its default.
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    // Sources() must be callable with no manager alive, and then gives an empty set.
    EXPECT_TRUE(SoundManager::Sources().LoopList.empty());
    EXPECT_FALSE(GameManager::Pause());
    EXPECT_EQ(DeviceManager::ScreenRatio(), 0.0f);

    AppLifetime second;
    EXPECT_FALSE(GameManager::Pause());
    EXPECT_FLOAT_EQ(DeviceManager::ScreenRatio(), 1920.0f / 1080.0f) << "measured anew";
    EXPECT_TRUE(DeviceManager::StandardScreen());
    const fw::AudioSourceSet& sources = SoundManager::Sources();
    ASSERT_EQ(sources.LoopList.size(), 1u) << "only the scene's own loop source";
    EXPECT_FALSE(sources.LoopList[0]->isPlaying());
    EXPECT_EQ(SoundManager::OneShotSoundId(), 0);
    EXPECT_NE(SoundManager::GetClip("music"), nullptr) << "the new manager loaded its own clips";
    EXPECT_FALSE(ObjectManager::HasPool("Coin"));
    EXPECT_EQ(firstRunEnds, 0) << "the first run's subscriber went with its manager";
    int secondRunBacks = 0;
    GameManager::BackButtonAction() += [&] { ++secondRunBacks; };
    // Calls the handler directly, which shows that the new manager's events work and reach the new
    // subscriber once.
    GameManager::Instance()->OnClickBackButton();
    EXPECT_EQ(secondRunBacks, 1);
}

// Each static operation of a service, called with no live service, logs one line naming itself and
// answers a harmless default.
TEST_F(AppLifetimeTest, AnOperationWithoutItsServiceLogsOneLineAndAnswersADefault) {
    // The part of operation before the dot is the service name expected in the log;
    // answeredDefault makes the call and reports whether the outcome was the harmless one.
    struct Case {
        const char* operation;
        std::function<bool()> answeredDefault;
    };
    // Each lambda performs the named operation before reading anything back, because the loop
    // checks the first line logged. Reads such as Pause() or Empty() come afterwards.
    const std::vector<Case> cases = {
        {"ObjectManager.Pull",
         [] { return ObjectManager::Pull(eng::GameObject::Create("Original")) == nullptr; }},
        {"ObjectManager.Push",
         [] {
             ObjectManager::Push(eng::GameObject::Create("Loose"));
             // With no pool to take it, the object must stay in the world and not be lost or
             // destroyed.
             return eng::World::Current().Find("Loose") != nullptr;
         }},
        {"GameManager.SetPause",
         [] {
             GameManager::SetPause(true);
             return !GameManager::Pause();
         }},
        {"GameManager.EndLogoScreenAction",
         [] {
             GameManager::EndLogoScreenAction() += [] {};
             // The handler was added to an event that no manager owns, so a fresh request must
             // show no subscribers.
             return GameManager::EndLogoScreenAction().Empty();
         }},
        {"DeviceManager.SetScreenRatio",
         [] {
             DeviceManager::SetScreenRatio(2.0f);
             return DeviceManager::ScreenRatio() == 0.0f && !DeviceManager::GalaxyScreen();
         }},
        {"IoGameManager.GetRandomName",
         [] { return IoGameManager::GetRandomName().rfind("Player", 0) == 0; }},
        {"IoGameManager.GetCountryFlag", [] { return IoGameManager::GetCountryFlag("France") == nullptr; }},
        {"SoundManager.GetClip", [] { return SoundManager::GetClip("music") == nullptr; }},
        {"AccessManager.SetOfflineTime",
         [] {
             fw::AccessManager::SetOfflineTime(std::chrono::seconds(5));
             return fw::AccessManager::OfflineTime().count() == 0;
         }},
    };
    // Supplies a current world, which the lambdas need to create objects, but with none of the
    // services in it.
    testsupport::WorldFixture w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // A new capture for each case keeps lines of earlier cases out, so index 0 belongs to this
        // operation.
        eng::LogCapture log;
        EXPECT_TRUE(c.answeredDefault());
        // Stops before the indexing below if nothing was logged. More than one line is allowed,
        // since a case may call a second operation to read the result.
        ASSERT_GE(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error);
        // For "ObjectManager.Pull" the dot is at index 13, so the expected text is
        // "ObjectManager.Pull: no live ObjectManager in the current world".
        EXPECT_EQ(log.Lines()[0].text,
                  std::string(c.operation) + ": no live " +
                      std::string(c.operation).substr(0, std::string(c.operation).find('.')) +
                      " in the current world");
    }
    // Playback without a sound manager does nothing, quietly: the game may run without sound.
    eng::LogCapture log;
    SoundManager::PlayOneShot("click");
    SoundManager::PlayLoop("music");
    SoundManager::PlayButtonSound();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(fw::CommonUI::Instance(), nullptr);
    EXPECT_FALSE(fw::LogoScreen::Active());
}

}  // namespace
