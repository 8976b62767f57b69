/*
 * Checks how FacebookManager drives the social SDK: initialise if needed, activate once it is up,
 * and stop scaled time while the SDK covers the game. Most tests install a fake that stores the
 * callbacks, so the test decides when and how initialisation ends. The last one uses the desktop
 * implementation, driven by window focus. The current SDK and the time scale are process-wide and
 * must be restored.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/platform/SocialSdk.h"
#include "framework/services/FacebookManager.h"
#include "framework/services/GameManager.h"
#include "support/TestSupport.h"

namespace {

/// The social network's SDK stands outside the system: this one records the calls and finishes its
/// initialisation when the test says so, successfully or not.
class FakeSdk : public eng::SocialSdk {
  public:
    bool initialized = false;
    int inits = 0, activations = 0;
    std::function<void()> complete;
    std::function<void(bool)> visibility;
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> c, std::function<void(bool)> v) override {
        ++inits;
        // Kept instead of called, which leaves the start pending until the test runs it.
        complete = std::move(c);
        visibility = std::move(v);
    }
    void ActivateApp() override { ++activations; }
};

class FacebookManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto owned = std::make_unique<FakeSdk>();
        // Taken before ownership moves to SocialSdk; this is a borrowed pointer for inspecting the
        // fake.
        sdk = owned.get();
        eng::SocialSdk::SetCurrent(std::move(owned));
    }
    void TearDown() override {
        eng::SocialSdk::SetCurrent(nullptr);
        eng::Time::SetTimeScale(1.0f);
        eng::PlayerPrefs::DeleteAll();
    }
    void Make() { eng::GameObject::Create("Social")->AddComponent<fw::FacebookManager>(); }
    testsupport::WorldFixture w;
    FakeSdk* sdk = nullptr;
};

TEST_F(FacebookManagerTest, StartsTheSdkOnceAndActivatesWhenItIsUp) {
    Make();
    EXPECT_EQ(sdk->inits, 1);
    EXPECT_EQ(sdk->activations, 0);
    // Must be set before complete() runs, because the manager asks IsInitialized() to tell success
    // from failure.
    sdk->initialized = true;
    sdk->complete();
    EXPECT_EQ(sdk->activations, 1);
    Make();  // the scene loaded again in the same process
    EXPECT_EQ(sdk->inits, 1);
    // The SDK is already up, so the second manager skips Init and activates straight away.
    EXPECT_EQ(sdk->activations, 2);
}

TEST_F(FacebookManagerTest, AFailedStartIsLoggedOnceAndNotRetried) {
    Make();
    eng::LogCapture log;
    // initialized is still false, so this completion reports a failed start.
    sdk->complete();
    EXPECT_EQ(log.Count("Failed to Initialize the Facebook SDK"), 1u);
    EXPECT_EQ(sdk->activations, 0);
    EXPECT_EQ(sdk->inits, 1);
}

TEST_F(FacebookManagerTest, TheSdkCoveringTheGameStopsScaledTimeWithoutTouchingThePauseFlag) {
    eng::GameObject::Create("GameManager")->AddComponent<fw::GameManager>();  // owns the pause flag
    Make();
    // Paused beforehand, so that a visibility callback which cleared the flag would be noticed.
    fw::GameManager::SetPause(true);
    // True means the game is visible: time runs at 1 again. False, below, means it is covered and
    // sets the scale to 0.
    sdk->visibility(true);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_TRUE(fw::GameManager::Pause());
    sdk->visibility(false);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
}

TEST(DesktopSocialSdkTest, StartsAtOnceCountsActivationsAndCoversTheGameWhileUnfocused) {
    testsupport::WorldFixture w;
    eng::PlayerPrefs::DeleteAll();
    eng::SocialSdk::SetCurrent(std::make_unique<eng::DesktopSocialSdk>());
    eng::LogCapture log;
    eng::GameObject::Create("Social")->AddComponent<fw::FacebookManager>();
    EXPECT_TRUE(eng::SocialSdk::Current().IsInitialized());
    // The desktop version keeps its activation count in the preferences, which were cleared above,
    // so the first start gives 1.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(eng::DesktopSocialSdk::kActivationsKey, 0), 1);
    EXPECT_TRUE(log.Contains("app activation 1"));
    eng::SocialSdk::Current().WindowFocusChanged(false);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    // Returning focus also brings the time scale back to 1 for the tests that follow.
    eng::SocialSdk::Current().WindowFocusChanged(true);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    eng::SocialSdk::SetCurrent(nullptr);
    eng::PlayerPrefs::DeleteAll();
}

}  // namespace
