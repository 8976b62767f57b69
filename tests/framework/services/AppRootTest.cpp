/*
 * Loads the shipped AppRoot.json and checks the services as they work together, not one by one.
 * The tests cover start-up to the end of the logo, survival across a scene change, the creation
 * order of device services and dialogs, and the wording of the offline dialog. The fixture
 * prepares preferences, a null audio device and the screen size, and each test loads the scene
 * itself, so that it can alter the JSON first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundPool.h"
#include "engine/ui/Text.h"
#include "framework/services/AccessManager.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/GameManager.h"
#include "framework/services/PublishManager.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/CautionScreen.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/LogoScreen.h"
#include "framework/ui/UiRectByResolution.h"
#include "support/TestSupport.h"

namespace {

// Returns a fresh copy on each call, so a test can edit its scene without affecting the others.
eng::Json ShippedAppRoot() {
    eng::Json scene;
    std::string error;
    EXPECT_TRUE(
        eng::SceneLoader::ReadJsonFile(eng::Assets::FullPath("templates/app/AppRoot.json"), scene, error))
        << error;
    return scene;
}

/// The shipped app root, loaded, with the services asked nothing yet.
class AppRootFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::DeleteAll();
        eng::Audio::UseNullDevice();
        eng::Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        // These overrides belong to the process and not to the world, so they are cleared here to
        // keep them out of later tests.
        eng::Application::SetInternetReachabilityOverride(std::nullopt);
        eng::Application::SetUrlOpener({});
        eng::SoundPool::Release();
        eng::PlayerPrefs::DeleteAll();
    }
    // A failed ASSERT leaves only this helper, not the calling test, so callers still check the
    // objects they depend on.
    void Load(const eng::Json& scene) {
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::AddObjects(scene, "AppRoot.json", error)) << error;
    }
    testsupport::WorldFixture w;
};

TEST_F(AppRootFixture, ServicesSurviveTheLoadOfAnotherScene) {
    Load(ShippedAppRoot());
    // Runs past the logo, by which time the sound clips have been loaded.
    w.Seconds(2.1);
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "second_scene.json";
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // LoadScene reads the file.
    std::ofstream(file) << R"({"objects": [{"name": "Other"}]})";
    std::string error;
    ASSERT_TRUE(eng::SceneLoader::LoadScene(file.string(), error)) << error;
    // Gives the scene change frames to complete before looking for its object.
    w.Frames(2);
    ASSERT_NE(w.world.Find("Other"), nullptr);
    EXPECT_NE(fw::GameManager::Instance(), nullptr);
    EXPECT_NE(fw::CommonUI::Instance(), nullptr);
    EXPECT_NE(fw::DeviceManager::Instance(), nullptr);
    EXPECT_NE(fw::AccessManager::Instance(), nullptr);
    // An ASSERT, because the next line relies on the live service for its settings. The page
    // address shows that those were kept along with the object.
    ASSERT_NE(fw::PublishManager::Instance(), nullptr);
    EXPECT_FALSE(fw::PublishManager::FacebookPage().empty());
    ASSERT_NE(fw::SoundManager::Instance(), nullptr);
    EXPECT_NE(fw::SoundManager::GetClip("music"), nullptr);
    std::filesystem::remove(file);
}

TEST_F(AppRootFixture, ObjectsOnTheDialogLayerAreCreatedAfterTheDeviceServices) {
    // A rectangle on the dialog layer that takes a size for standard screens as it is created: it
    // only can when the screen was measured before it.
    eng::Json scene = ShippedAppRoot();
    // The children of the components array need the extra braces so that the object with "type"
    // and "sizeStandard" becomes one element of an array.
    eng::Json probe = {
        {"name", "Probe"},
        {"rect", eng::Json::object()},
        {"components", eng::Json::array({{{"type", "UiRectByResolution"}, {"sizeStandard", {321, 123}}}})}};
    eng::Json* commonUI = nullptr;
    // Iterates by reference so that commonUI points into scene itself; a copy would receive the
    // probe and then be thrown away.
    for (eng::Json& child : scene["objects"][0]["children"])
        if (child["name"] == "CommonUI") commonUI = &child;
    ASSERT_NE(commonUI, nullptr);
    (*commonUI)["children"].push_back(probe);
    Load(scene);
    eng::GameObject* placed = w.world.Find("GameManager/CommonUI/Probe");
    ASSERT_NE(placed, nullptr);
    // 1080 x 1920 is about 1.78, a standard screen. Had the probe been created before the
    // measurement, the ratio would still be 0, which belongs to no class, and this size would not
    // be applied.
    EXPECT_EQ(placed->rectTransform()->sizeDelta, glm::vec2(321, 123));
}

TEST_F(AppRootFixture, NoInternetDialogKeepsItsOwnWording) {
    Load(ShippedAppRoot());
    w.Seconds(2.1);
    eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::NotReachable);
    // The refusal is also what brings up the dialog examined below.
    EXPECT_FALSE(fw::PublishManager::OpenFacebookPage());
    fw::CautionScreen* dialog = fw::CommonUI::Instance()->internetCautionScreen.Get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->gameObject()->activeInHierarchy());
    std::vector<eng::Text*> labels;
    // Gathers the labels from the whole dialog, so the test depends on the wording and not on
    // where each label sits in the hierarchy.
    dialog->gameObject()->GetComponentsInChildren(labels);
    std::vector<std::string> shown;
    for (eng::Text* label : labels) shown.push_back(label->text);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "No connection"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Please check your internet connection and try again."),
              shown.end());
}

TEST(AppRootTest, ShippedAppRootStartsEveryServiceAndEndsTheLogo) {
    eng::PlayerPrefs::DeleteAll();
    eng::Audio::UseNullDevice();
    testsupport::WorldFixture w;
    // Starts before the scene is loaded, so errors logged while the services are created are
    // caught as well.
    eng::LogCapture log;
    eng::Json scene;
    std::string error;
    ASSERT_TRUE(
        eng::SceneLoader::ReadJsonFile(eng::Assets::FullPath("templates/app/AppRoot.json"), scene, error))
        << error;
    ASSERT_TRUE(eng::SceneLoader::AddObjects(scene, "AppRoot.json", error)) << error;
    ASSERT_NE(fw::GameManager::Instance(), nullptr);
    ASSERT_NE(fw::CommonUI::Instance(), nullptr);
    EXPECT_EQ(fw::GameManager::Instance()->commonUI(), fw::CommonUI::Instance());
    EXPECT_NE(fw::DeviceManager::Instance(), nullptr);
    EXPECT_NE(fw::PublishManager::Instance(), nullptr);
    EXPECT_NE(fw::AccessManager::Instance(), nullptr);
    // The logo must be showing at this point, or its end could not be observed below.
    EXPECT_TRUE(fw::LogoScreen::Active());

    int ends = 0;
    // Subscribed before time advances, because the event is raised during the run that follows.
    // The count also exposes a second raise.
    fw::GameManager::EndLogoScreenAction() += [&] { ++ends; };
    w.Seconds(2.1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(fw::LogoScreen::Active());
    EXPECT_NE(fw::SoundManager::GetClip("music"), nullptr);
    EXPECT_NE(fw::SoundManager::GetClip("dance"), nullptr);
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, ""));
    eng::SoundPool::Release();
    eng::PlayerPrefs::DeleteAll();
}

}  // namespace
