/*
 * Checks that publisher settings read from a JSON file become store, social and policy links, and
 * that the links open only under the right conditions. A manager reads its settings file when its
 * object is activated; static calls on the class then build addresses from those settings and hand
 * them to the application, whose record of opened addresses the tests inspect. The opener and the
 * network state are replaced for each test and restored afterwards, so no browser starts and the
 * machine's real connection has no influence.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "framework/services/PublishManager.h"
#include "framework/ui/CautionScreen.h"
#include "support/TestSupport.h"

using fw::PublishManager;

namespace {

class PublishManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Application::ClearOpenedUrls();
        eng::Application::SetUrlOpener([](const std::string&) { return true; });
        eng::Application::SetInternetReachabilityOverride(
            eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        // The opener and the network state are global to the process; left in place, they would
        // carry over into tests of other suites.
        eng::Application::SetUrlOpener({});
        eng::Application::SetInternetReachabilityOverride(std::nullopt);
        eng::Application::ClearOpenedUrls();
    }
    PublishManager* Make(const std::string& settingsPath) {
        eng::GameObject* o = eng::GameObject::Create("Publish");
        o->SetActive(false);
        auto* m = o->AddComponent<PublishManager>();
        // The path must be set while the object is inactive, because activation is what makes the
        // manager load the file.
        m->settingsFile = settingsPath;
        o->SetActive(true);
        return m;
    }
    testsupport::WorldFixture w;
};

TEST_F(PublishManagerTest, BuildsTheStoreLinksFromTheSettings) {
    Make(testsupport::DataPath("services/publisher.json"));
    // The built address keeps the space of "Example Studio" as it is; the encoding to %20 happens
    // on opening, as the recorded address below shows.
    EXPECT_EQ(PublishManager::AndroidDeveloperStore(),
              "https://store.example.com/store/apps/developer?id=Example Studio");
    EXPECT_EQ(PublishManager::AndroidStorePrefix() + "com.example.other",
              "https://store.example.com/store/apps/details?id=com.example.other");
    EXPECT_EQ(PublishManager::ReleaseDate(), (fw::DateTime{2021, 9, 20, 10, 0, 0}));
    EXPECT_EQ(PublishManager::Domain(), "https://files.example.com");

    PublishManager::OpenDeveloperStore();
    PublishManager::OpenProductPage();
    // The size is asserted before the two entries are read by index.
    ASSERT_EQ(eng::Application::OpenedUrls().size(), 2u);
    // The opener gets the id percent-encoded, never a raw space.
    EXPECT_EQ(eng::Application::OpenedUrls()[0],
              "https://store.example.com/store/apps/developer?id=Example%20Studio");
    EXPECT_EQ(eng::Application::OpenedUrls()[1],
              "https://store.example.com/store/apps/details?id=com.example.game");
}

TEST_F(PublishManagerTest, SocialLinksOpenOnlineAndShowTheNoInternetDialogOffline) {
    std::string error;
    // CommonUI names its no-internet dialog by path, and the dialog starts inactive, so finding it
    // active later proves that a refused link brought it up.
    ASSERT_TRUE(eng::SceneLoader::AddObjects(
        {{"objects",
          {{{"name", "Common"},
            {"components", {{{"type", "CommonUI"}, {"internetCautionScreen", "Common/Internet"}}}},
            {"children",
             {{{"name", "Internet"}, {"active", false}, {"components", {{{"type", "CautionScreen"}}}}}}}}}}},
        "<test>", error))
        << error;
    Make(testsupport::DataPath("services/publisher.json"));
    eng::GameObject* dialog = w.world.Find("Common/Internet");

    EXPECT_TRUE(PublishManager::OpenFacebookPage());
    EXPECT_TRUE(PublishManager::OpenInstagramPage());
    EXPECT_TRUE(PublishManager::OpenTwitterPage());
    EXPECT_EQ(eng::Application::OpenedUrls(),
              (std::vector<std::string>{"https://social-a.example.com/examplestudio",
                                        "https://social-b.example.com/examplestudio",
                                        "https://social-c.example.com/examplestudio"}));
    EXPECT_FALSE(dialog->activeSelf());

    // The manager is kept while the connection goes away, so the network state has to be looked up
    // on each call and not once at start. The record is cleared so that the three links opened
    // above don't count.
    eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::NotReachable);
    eng::Application::ClearOpenedUrls();
    EXPECT_FALSE(PublishManager::OpenTwitterPage());
    PublishManager::OpenPolicyPage();
    EXPECT_TRUE(eng::Application::OpenedUrls().empty());
    EXPECT_TRUE(dialog->activeSelf());
    // The store links leave a failure to the OS and open regardless.
    PublishManager::OpenProductPage();
    EXPECT_EQ(eng::Application::OpenedUrls().size(), 1u);
}

// One broken settings file: a label for the test's name, the path below the test data folder, and
// a piece of the error text it must cause.
struct BadSettingsCase {
    const char* label;
    const char* file;
    const char* logged;
};

class PublishManagerBadSettingsTest : public PublishManagerTest,
                                      public ::testing::WithParamInterface<BadSettingsCase> {};

TEST_P(PublishManagerBadSettingsTest, LogsTheFileAndKeepsTheDefaults) {
    // The capture has to exist before Make, since loading and its errors happen in there.
    eng::LogCapture log;
    PublishManager* m = Make(testsupport::DataPath(GetParam().file));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, GetParam().file)) << GetParam().file;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, GetParam().logged));
    // A failed load doesn't keep the manager from becoming the instance; it carries on with
    // default settings.
    EXPECT_EQ(PublishManager::Instance(), m);
    EXPECT_EQ(m->settings().releaseYear, 0);
    // With the store address empty, only the fixed path of the prefix is left.
    EXPECT_EQ(PublishManager::AndroidStorePrefix(), "/store/apps/details?id=");
    // Nothing is opened for an unset address.
    PublishManager::OpenProductPage();
    EXPECT_TRUE(eng::Application::OpenedUrls().empty());
}

// The labels become part of the test names, so they must be unique and may hold only letters,
// digits and underscores. The first two files fail as a whole with the same message, while the
// third fails on a single key, and the message names that key.
INSTANTIATE_TEST_SUITE_P(Files, PublishManagerBadSettingsTest,
                         ::testing::Values(BadSettingsCase{"Missing", "services/no_such_settings.json",
                                                           "cannot read the settings file"},
                                           BadSettingsCase{"Truncated", "services/truncated.json",
                                                           "cannot read the settings file"},
                                           BadSettingsCase{"WrongType", "services/wrong_type.json",
                                                           "releaseYear"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The same file leaves releaseYear at 0 in the test above, yet its month and domain are read. One
// bad key therefore costs its own value and not the whole file.
TEST_F(PublishManagerTest, WrongTypedKeyKeepsTheOtherValues) {
    eng::LogCapture log;
    PublishManager* m = Make(testsupport::DataPath("services/wrong_type.json"));
    EXPECT_EQ(m->settings().releaseMonth, 9);
    EXPECT_EQ(m->settings().domain, "https://files.example.com");
}

TEST_F(PublishManagerTest, LinksWithOtherSchemesAreRefused) {
    eng::LogCapture log;
    Make(testsupport::DataPath("services/unsafe_links.json"));
    // Both a social link and a store link are tried, since the two kinds follow different rules
    // when offline but must both refuse here.
    PublishManager::OpenFacebookPage();
    PublishManager::OpenProductPage();
    EXPECT_TRUE(eng::Application::OpenedUrls().empty());
}

TEST_F(PublishManagerTest, ShippedSettingsFileLoadsWithoutErrors) {
    eng::LogCapture log;
    // The path is given without DataPath, so this reads the game's own settings rather than test
    // data.
    Make("settings/publisher.json");
    // Only errors that mention PublisherSettings count, so an unrelated error in the log doesn't
    // fail the test.
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "PublisherSettings"));
    EXPECT_GT(PublishManager::ReleaseDate().year, 2000);
    EXPECT_EQ(PublishManager::Domain(), "");  // the shipped build talks to no server of its own accord
}

// The first manager stays the instance even though the second loads the same file; the second
// switches off its own object during activation.
TEST_F(PublishManagerTest, SecondManagerDeactivatesItself) {
    PublishManager* first = Make(testsupport::DataPath("services/publisher.json"));
    PublishManager* second = Make(testsupport::DataPath("services/publisher.json"));
    EXPECT_EQ(PublishManager::Instance(), first);
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

}  // namespace
