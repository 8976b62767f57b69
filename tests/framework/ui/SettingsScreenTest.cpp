/*
 * Loads the shipped settings screen template under a canvas and works it by clicks and taps. A
 * SoundManager on a null audio device stands behind it, so muting can be read back and played
 * sounds can be counted instead of heard. The music choice goes from the button to SoundManager,
 * then to PlayerPrefs, and returns to the icon when the screen is shown. The tests compare sprites
 * by pointer, and the fixture swaps in its own for that.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Sprite.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/SettingsScreen.h"
#include "support/TestSupport.h"

using fw::SettingsScreen;
using fw::SoundManager;

namespace {

class SettingsScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::DeleteAll();
        // The recording device is in place before the SoundManager exists, so the sounds that it
        // plays end up in the device's call list.
        device = &eng::Audio::UseNullDevice();
        eng::Screen::SetSize(1080, 1920);
        eng::GameObject* soundObject = eng::GameObject::Create("Sound");
        // Kept inactive until the clip list and the button clip index are set, because activation
        // runs the manager's creation step. Index 0 refers to the one entry in clipInfos.
        soundObject->SetActive(false);
        auto* sound = soundObject->AddComponent<SoundManager>();
        sound->clipInfos = {{"click", "generated/sounds/click.wav"}};
        sound->buttonClipIndex = 0;
        soundObject->SetActive(true);

        eng::GameObject* canvasObject = eng::GameObject::Create("Canvas", nullptr, true);
        canvasObject->AddComponent<eng::Canvas>();
        std::string error;
        auto screenTemplate =
            eng::Assets::Load<eng::TemplateAsset>("templates/app/SettingsScreen.json", &error);
        ASSERT_NE(screenTemplate, nullptr) << error;
        eng::GameObject* instance = eng::Instantiate(*screenTemplate, canvasObject->transform());
        ASSERT_NE(instance, nullptr);
        screen = instance->GetComponent<SettingsScreen>();
        ASSERT_NE(screen, nullptr);
        // The template's sprites are kept for the test of the shipped art. The screen then gets
        // two fresh ones, which are certain to be different objects, so a pointer comparison tells
        // on from off.
        shippedOn = screen->SoundOn;
        shippedOff = screen->SoundOff;
        screen->SoundOn = std::make_shared<eng::Sprite>();
        screen->SoundOff = std::make_shared<eng::Sprite>();
        screen->Show();
        w.Frames(1);
        // Drops whatever was recorded during set-up, so ButtonSounds starts from zero in each
        // test.
        device->ClearCalls();
    }
    void TearDown() override {
        eng::Input::Reset();
        eng::SoundPool::Release();
        eng::PlayerPrefs::DeleteAll();
    }
    // Press and release fall on the same point in separate frames, so the UI sees a complete click
    // and not a drag.
    void Tap(glm::vec2 at) {
        eng::Input::InjectPointerDown(at);
        w.Frames(1);
        eng::Input::InjectPointerUp(at);
        w.Frames(1);
    }
    eng::Image* SoundIcon() const { return screen->SoundImage.Get(); }
    // Counts Play calls of whatever clip since the last ClearCalls.
    int ButtonSounds() const { return device->Count(eng::AudioCall::Kind::Play); }

    testsupport::WorldFixture w;
    eng::NullAudioDevice* device = nullptr;
    SettingsScreen* screen = nullptr;
    std::shared_ptr<eng::Sprite> shippedOn, shippedOff;
};

// Looks at the sprites from the template itself, not at the replacements made in SetUp.
TEST_F(SettingsScreenTest, ShippedScreenHasMusicIconsAndAnIconOnEveryButton) {
    ASSERT_NE(shippedOn, nullptr);
    ASSERT_NE(shippedOff, nullptr);
    EXPECT_EQ(shippedOn->name, "SoundOn");
    EXPECT_EQ(shippedOff->name, "SoundOff");
    for (eng::Button* b : {screen->SoundButton.Get(), screen->FacebookButton.Get(),
                           screen->InstagramButton.Get(), screen->TwitterButton.Get()}) {
        ASSERT_NE(b, nullptr);
        eng::Transform* icon = b->transform()->Find("Icon");
        ASSERT_NE(icon, nullptr) << b->gameObject()->name;
        eng::Image* image = icon->gameObject()->GetComponent<eng::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->sprite, nullptr) << b->gameObject()->name;
    }
}

TEST_F(SettingsScreenTest, MusicIconShowsTheStoredChoiceWhenTheScreenOpens) {
    // The choice is changed while the screen is closed, so the right icon can come only from Show
    // reading the stored value.
    screen->OnClickBackButton();
    SoundManager::MuteLoop(true);
    screen->Show();
    EXPECT_EQ(SoundIcon()->sprite, screen->SoundOff);
    screen->OnClickBackButton();
    SoundManager::MuteLoop(false);
    screen->Show();
    EXPECT_EQ(SoundIcon()->sprite, screen->SoundOn);
}

// The sound count after each click shows the asymmetry: the click that mutes plays nothing, the
// one that unmutes plays one sound.
TEST_F(SettingsScreenTest, MusicToggleMutesSilentlyAndUnmutesWithTheButtonSound) {
    ASSERT_FALSE(SoundManager::MuteLoop());
    screen->SoundButton->onClick.Invoke();
    EXPECT_TRUE(SoundManager::MuteLoop());
    EXPECT_EQ(SoundIcon()->sprite, screen->SoundOff);
    EXPECT_EQ(ButtonSounds(), 0);

    screen->SoundButton->onClick.Invoke();
    EXPECT_FALSE(SoundManager::MuteLoop());
    EXPECT_EQ(SoundIcon()->sprite, screen->SoundOn);
    EXPECT_EQ(ButtonSounds(), 1);
    // Unmuting brings the loop volume back to 0.5 instead of leaving it at the muted zero.
    EXPECT_FLOAT_EQ(SoundManager::VolumeLoop(), 0.5f);
}

TEST_F(SettingsScreenTest, MusicChoiceSurvivesARestartOfThePreferenceStore) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "settings_screen_prefs";
    // Removes what an interrupted earlier run may have left, since an old stored choice would turn
    // the first click into an unmute.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(eng::PlayerPrefs::Open((dir / "prefs.db").string()));
    // The click happens while the file store is open, so the mute is written there and must be
    // found again after reopening.
    screen->SoundButton->onClick.Invoke();
    eng::PlayerPrefs::Close();
    EXPECT_FALSE(SoundManager::MuteLoop());  // a fresh in-memory store knows nothing
    ASSERT_TRUE(eng::PlayerPrefs::Open((dir / "prefs.db").string()));
    EXPECT_TRUE(SoundManager::MuteLoop());
    EXPECT_EQ(SoundManager::VolumeLoop(), 0.0f);
    // The store is closed before its directory is deleted, because some platforms refuse to remove
    // an open file.
    eng::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

TEST_F(SettingsScreenTest, TapOnThePanelKeepsTheScreenAndTapOnTheBlindClosesIt) {
    eng::GameObject* panel = screen->gameObject()->transform()->Find("Panel")->gameObject();
    // The head lies on the panel, so this tap must not fall through to the blind behind it.
    Tap(eng::RectTransformUtility::GetScreenCenter(
        panel->transform()->Find("Head")->gameObject()->rectTransform()));
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    // A point near the corner of the 1080 x 1920 screen, outside the panel, where just the blind
    // can receive the tap.
    Tap({10.0f, 10.0f});
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(SettingsScreenTest, BackButtonCloses) {
    screen->BackButton->onClick.Invoke();
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

}  // namespace
