/*
 * Checks DeviceManager: how it classifies and measures the screen, reads an Android version, and
 * handles the stored player settings. Table tests cover the ratio classes and the system
 * descriptions, the latter without a manager since the text is passed in. The remaining tests set
 * up screen, locale or preferences first and then create the manager, because it takes its
 * measurements on creation. Much of that state is static, so the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "framework/services/DeviceManager.h"
#include "support/TestSupport.h"

using fw::DeviceManager;

namespace {

// The four flags are the expected answers for the ratio; at most one of them is true in a row.
struct RatioCase {
    float ratio;
    bool galaxy, standard, galaxyTab, ipad;
};

class ScreenClassTest : public ::testing::TestWithParam<RatioCase> {
  protected:
    testsupport::WorldFixture w;
    // Initialised after w, so the object is created in that world. The manager has to be live for
    // SetScreenRatio to take effect.
    DeviceManager* device = eng::GameObject::Create("DeviceManager")->AddComponent<DeviceManager>();
};

TEST_P(ScreenClassTest, ExactlyOneClassOrNoneAtItsBounds) {
    const RatioCase& c = GetParam();
    DeviceManager::SetScreenRatio(c.ratio);
    EXPECT_EQ(DeviceManager::GalaxyScreen(), c.galaxy);
    EXPECT_EQ(DeviceManager::StandardScreen(), c.standard);
    EXPECT_EQ(DeviceManager::GalaxyTabScreen(), c.galaxyTab);
    EXPECT_EQ(DeviceManager::IpadScreen(), c.ipad);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScreenClassTest,
                         ::testing::Values(RatioCase{2.2f, true, false, false, false},
                                           RatioCase{1.9f, true, false, false, false},
                                           RatioCase{std::nextafter(1.9f, 0.0f), false, true, false, false},
                                           RatioCase{1.7f, false, true, false, false},
                                           RatioCase{std::nextafter(1.7f, 0.0f), false, false, true, false},
                                           RatioCase{1.45f, false, false, true, false},
                                           RatioCase{std::nextafter(1.45f, 0.0f), false, false, false, true},
                                           RatioCase{1.0f, false, false, false, true},
                                           RatioCase{0.0f, false, false, false, false}));

struct OsCase {
    const char* os;
    bool found;
    int version;
};

class AndroidVersionTest : public ::testing::TestWithParam<OsCase> {};

TEST_P(AndroidVersionTest, ReadsTheApiLevelOnlyFromAnAndroidDescription) {
    const OsCase& c = GetParam();
    // Starts at -1 so that the expected 0 on failure proves the function wrote the output and did
    // not just leave it alone.
    int version = -1;
    EXPECT_EQ(DeviceManager::GetAndroidVersionNum(c.os, version), c.found) << c.os;
    EXPECT_EQ(version, c.version) << c.os;
}

// The Linux rows contain a dash followed by digits, such as "-18" and "-9", so a search for a
// number after a dash would wrongly accept them. "API-x1" has the marker but no number directly
// behind it.
INSTANTIATE_TEST_SUITE_P(Descriptions, AndroidVersionTest,
                         ::testing::Values(OsCase{"Android OS 10 / API-29 (QKQ1.190910.002)", true, 29},
                                           OsCase{"Android OS 14 / API-34", true, 34},
                                           OsCase{"Android OS / API-x1", false, 0},
                                           OsCase{"Linux 6.1.0-18-amd64 x86_64", false, 0},
                                           OsCase{"Linux 5.10.0-9-cloud-amd64 x86_64", false, 0},
                                           OsCase{"", false, 0}));

TEST(DesktopDeviceTest, ThisDesktopIsNotAndroid) {
    int version = -1;
    EXPECT_FALSE(DeviceManager::GetAndroidVersionNum(version));
    EXPECT_EQ(version, 0);
}

class DeviceManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::DeleteAll();
        // Both settings start at values other than those the manager chooses, so the pacing test
        // cannot pass on leftovers.
        eng::Application::targetFrameRate = -1;
        eng::Application::sleepTimeout = eng::Application::SystemSetting;
    }
    void TearDown() override {
        eng::Screen::SetSize(1080, 1920);
        eng::Screen::SetDpi(96.0f);
        eng::SystemInfo::SetLocaleOverride(std::nullopt);
        eng::SystemInfo::SetVibrationHandler({});
        eng::Application::SetInternetReachabilityOverride(std::nullopt);
        // Done while w is still alive, since the fixture's members are destroyed after TearDown.
        DeviceManager::SetScreenRatio(0.0f);
        eng::PlayerPrefs::DeleteAll();
    }
    // Creates a new object on each call, so calling it twice puts two managers in the same world.
    DeviceManager* Make() { return eng::GameObject::Create("Device")->AddComponent<DeviceManager>(); }
    testsupport::WorldFixture w;
};

TEST_F(DeviceManagerTest, MeasuresTheScreenInItsOrientationAndSetsFramePacing) {
    eng::Screen::SetSize(1080, 1920);
    eng::Screen::SetDpi(400.0f);
    Make();
    EXPECT_NEAR(DeviceManager::ScreenRatio(), 1920.0f / 1080.0f, 1e-6f);
    EXPECT_TRUE(DeviceManager::StandardScreen());
    // The diagonal is about 2202.9 pixels, which at 400 dots per inch makes about 5.51 inches.
    EXPECT_NEAR(DeviceManager::DiagonalInches(), std::sqrt(1080.0f * 1080.0f + 1920.0f * 1920.0f) / 400.0f,
                1e-4f);
    EXPECT_EQ(eng::Application::targetFrameRate, 60);
    EXPECT_EQ(eng::Application::sleepTimeout, eng::Application::NeverSleep);
}

TEST_F(DeviceManagerTest, LandscapeTabletIsAnIpadClassAndNoDensityGivesNoDiagonal) {
    // The long side is divided by the short one whatever the orientation: 2048 / 1536 is about
    // 1.33, below the 1.45 bound. Width over height in portrait would give a value below 1
    // instead.
    eng::Screen::SetSize(2048, 1536);
    eng::Screen::SetDpi(0.0f);
    Make();
    EXPECT_TRUE(DeviceManager::Landscape());
    EXPECT_NEAR(DeviceManager::ScreenRatio(), 2048.0f / 1536.0f, 1e-6f);
    EXPECT_TRUE(DeviceManager::IpadScreen());
    // A density of 0 must be caught before the division, which would otherwise give infinity.
    EXPECT_EQ(DeviceManager::DiagonalInches(), 0.0f);
}

TEST_F(DeviceManagerTest, ResolutionChangedHoldsForTheCreationFrameOnly) {
    Make();
    // Creation counts as a change, so code running in the same frame can lay itself out; one frame
    // later the flag is down.
    EXPECT_TRUE(DeviceManager::ResolutionChanged());
    w.Frames(1);
    EXPECT_FALSE(DeviceManager::ResolutionChanged());
}

TEST_F(DeviceManagerTest, StoresTheLocalesCountryAtEveryStart) {
    // An old value is stored first to show that creation overwrites it and does not merely fill a
    // gap.
    eng::PlayerPrefs::SetString("CountryName", "Stale");
    // Language and region differ here: the country must come from "CI" and not from "fr".
    eng::SystemInfo::SetLocaleOverride("fr_CI.UTF-8");
    Make();
    EXPECT_EQ(DeviceManager::CountryName(), eng::SystemInfo::CountryNameOf("CI"));
    // Guards the comparison above, which would also hold if both names were empty.
    EXPECT_FALSE(DeviceManager::CountryName().empty());
}

TEST_F(DeviceManagerTest, VibratesOnlyWhenTheStoredChoiceIsExactlyOne) {
    std::vector<std::int64_t> calls;
    eng::SystemInfo::SetVibrationHandler([&](std::int64_t ms) { calls.push_back(ms); });
    // Nothing is stored yet, so vibration is on by default, and the call without an argument uses
    // 300 ms.
    DeviceManager::Vibrate();
    // A stored 2 counts as off, so the Vibrate(30) that follows must not reach the handler.
    eng::PlayerPrefs::SetInt("UseVibrate", 2);
    EXPECT_FALSE(DeviceManager::UseVibrate());
    DeviceManager::Vibrate(30);
    DeviceManager::SetUseVibrate(true);
    DeviceManager::Vibrate(30);
    // Three calls were made but two arrive: the default 300 and the 30 made after the choice was
    // switched back on.
    EXPECT_EQ(calls, (std::vector<std::int64_t>{300, 30}));
}

TEST_F(DeviceManagerTest, StoredNameDefaultsToPlayer) {
    EXPECT_EQ(DeviceManager::Name(), "Player");
    DeviceManager::SetName("Mina");
    EXPECT_EQ(DeviceManager::Name(), "Mina");
}

TEST_F(DeviceManagerTest, InternetSwitchForcesReachability) {
    // The switch works in both directions, so the result does not depend on whether the test
    // machine is online.
    DeviceManager::SetInternetEnabled(false);
    EXPECT_FALSE(DeviceManager::InternetEnabled());
    DeviceManager::SetInternetEnabled(true);
    EXPECT_TRUE(DeviceManager::InternetEnabled());
}

TEST_F(DeviceManagerTest, DesktopHasNoOtherAppsInstalled) {
    EXPECT_FALSE(DeviceManager::IsPackageInstalled("com.example.other"));
}

TEST_F(DeviceManagerTest, DensityConversionsAreInverse) {
    eng::Screen::SetDpi(320.0f);
    // At 320 dots per inch the factor is 320 / 160 = 2, so 10 dp are 20 px and the way back
    // divides by the same 2.
    EXPECT_FLOAT_EQ(DeviceManager::ConvertDpToPx(10.0f), 20.0f);
    EXPECT_FLOAT_EQ(DeviceManager::ConvertPxToDp(20.0f), 10.0f);
}

TEST_F(DeviceManagerTest, SecondManagerDeactivatesItself) {
    DeviceManager* first = Make();
    DeviceManager* second = Make();
    // The first manager keeps its place as the instance, and the later one turns off its whole
    // object, not just the component.
    EXPECT_EQ(DeviceManager::Instance(), first);
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

}  // namespace
