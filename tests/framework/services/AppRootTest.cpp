#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundPool.h"
#include "framework/services/AccessManager.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/GameManager.h"
#include "framework/services/PublishManager.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/LogoScreen.h"
#include "support/TestSupport.h"

namespace {

TEST(AppRootTest, ShippedAppRootStartsEveryServiceAndEndsTheLogo) {
    eng::PlayerPrefs::DeleteAll();
    eng::Audio::UseNullDevice();
    testsupport::WorldFixture w;
    eng::LogCapture log;
    eng::Json scene;
    std::string error;
    ASSERT_TRUE(eng::SceneLoader::ReadJsonFile(eng::Assets::FullPath("templates/app/AppRoot.json"), scene, error))
        << error;
    ASSERT_TRUE(eng::SceneLoader::AddObjects(scene, "AppRoot.json", error)) << error;
    ASSERT_NE(fw::GameManager::Instance(), nullptr);
    ASSERT_NE(fw::CommonUI::Instance(), nullptr);
    EXPECT_EQ(fw::GameManager::Instance()->commonUI(), fw::CommonUI::Instance());
    EXPECT_NE(fw::DeviceManager::Instance(), nullptr);
    EXPECT_NE(fw::PublishManager::Instance(), nullptr);
    EXPECT_NE(fw::AccessManager::Instance(), nullptr);
    EXPECT_TRUE(fw::LogoScreen::Active());

    int ends = 0;
    fw::GameManager::EndLogoScreenAction += [&] { ++ends; };
    w.Seconds(2.1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(fw::LogoScreen::Active());
    EXPECT_NE(fw::SoundManager::GetClip("music"), nullptr);
    EXPECT_NE(fw::SoundManager::GetClip("dance"), nullptr);
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, ""));
    fw::GameManager::EndLogoScreenAction.Clear();
    eng::SoundPool::Release();
    eng::PlayerPrefs::DeleteAll();
}

}  // namespace
