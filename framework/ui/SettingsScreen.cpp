/*
 * Runs the settings panel: button handlers bound in Awake toggle the music, open social pages or
 * close the panel. SoundManager holds the mute state and the icon only mirrors it, so Show reads
 * it again each time the panel opens. Update adds a second way to close, by testing what lies
 * under a fresh pointer press.
 */
#include "framework/ui/SettingsScreen.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/services/PublishManager.h"
#include "framework/services/SoundManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SettingsScreen)

void SettingsScreen::Describe(eng::Fields<SettingsScreen>& f) {
    f.Field("BackButton", &SettingsScreen::BackButton)
        .Field("SoundButton", &SettingsScreen::SoundButton)
        .Field("SoundImage", &SettingsScreen::SoundImage)
        .Field("SoundOn", &SettingsScreen::SoundOn)
        .Field("SoundOff", &SettingsScreen::SoundOff)
        .Field("FacebookButton", &SettingsScreen::FacebookButton)
        .Field("InstagramButton", &SettingsScreen::InstagramButton)
        .Field("TwitterButton", &SettingsScreen::TwitterButton);
}

void SettingsScreen::Awake() {
    if (eng::Button* b = BackButton.Get()) b->onClick.Add([this] { OnClickBackButton(); }, this);
    if (eng::Button* b = SoundButton.Get()) b->onClick.Add([this] { OnClickSoundButton(); }, this);
    // The page handlers call static functions and need nothing from the screen, so they capture
    // nothing.
    if (eng::Button* b = FacebookButton.Get())
        b->onClick.Add([] { PublishManager::OpenFacebookPage(); }, this);
    if (eng::Button* b = InstagramButton.Get())
        b->onClick.Add([] { PublishManager::OpenInstagramPage(); }, this);
    if (eng::Button* b = TwitterButton.Get()) b->onClick.Add([] { PublishManager::OpenTwitterPage(); }, this);
}

void SettingsScreen::Show() {
    // The stored choice may have changed since the scene was made (another run, another screen).
    if (eng::Image* icon = SoundImage.Get()) icon->sprite = SoundManager::MuteLoop() ? SoundOff : SoundOn;
    gameObject()->SetActive(true);
}

void SettingsScreen::OnClickBackButton() {
    gameObject()->SetActive(false);
}

void SettingsScreen::OnClickSoundButton() {
    // The icon may be missing; the toggle still changes the stored choice then.
    eng::Image* icon = SoundImage.Get();
    // Without an argument MuteLoop reads the state, with one it writes it. The button sound is
    // requested only after unmuting; the muting branch requests none.
    if (SoundManager::MuteLoop()) {
        if (icon) icon->sprite = SoundOn;
        SoundManager::MuteLoop(false);
        SoundManager::PlayButtonSound();
    } else {
        if (icon) icon->sprite = SoundOff;
        SoundManager::MuteLoop(true);
    }
}

void SettingsScreen::Start() {
    pointer = eng::PointerEventData{};
}

void SettingsScreen::Update() {
    // Only the frame in which the button goes down counts, so holding it does not repeat the
    // raycast.
    if (!eng::Input::GetMouseButtonDown(0)) return;
    eng::EventSystem* events = eng::EventSystem::current();
    if (!events) return;
    pointer.position = eng::Input::mousePosition();
    // The result list is a member reused between presses; clearing it ensures that front() belongs
    // to this press.
    touchResults.clear();
    events->RaycastAll(pointer.position, touchResults);
    // Only the first hit is compared. Hits of a panel and then "Blind" leave the screen open,
    // while "Blind" in front closes it. The name is matched exactly, so renaming that scene object
    // disables this way of closing.
    if (!touchResults.empty() && touchResults.front().gameObject &&
        touchResults.front().gameObject->name == "Blind")
        OnClickBackButton();
}

}  // namespace fw
