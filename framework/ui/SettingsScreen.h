#pragma once
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "framework/ui/BaseScreen.h"

namespace eng {
class Button;
class Image;
class Sprite;
}  // namespace eng

namespace fw {

/// The settings panel: a music toggle and buttons to the publisher's three social pages. A tap on
/// the dimmed background object named "Blind" closes it, like its back button.
class SettingsScreen : public BaseScreen {
    DALGONA_COMPONENT(SettingsScreen, BaseScreen)
  public:
    /// Closes the screen.
    eng::Ref<eng::Button> BackButton;
    /// Toggles the music.
    eng::Ref<eng::Button> SoundButton;
    /// The toggle's icon.
    eng::Ref<eng::Image> SoundImage;
    /// Icon while music is on.
    std::shared_ptr<eng::Sprite> SoundOn;
    /// Icon while music is off.
    std::shared_ptr<eng::Sprite> SoundOff;
    /// Opens the publisher's page on the first network.
    eng::Ref<eng::Button> FacebookButton;
    /// Opens the publisher's page on the second network.
    eng::Ref<eng::Button> InstagramButton;
    /// Opens the publisher's page on the third network.
    eng::Ref<eng::Button> TwitterButton;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<SettingsScreen>& f);

    /// Does nothing.
    void Init() override {}
    /// Shows the music icon of the stored choice and makes the screen active.
    void Show() override;
    /// Makes the screen inactive.
    void OnClickBackButton() override;
    /// Unmutes (with the button sound) when music is muted, else mutes; swaps the icon.
    void OnClickSoundButton();

    /// Binds the buttons.
    void Awake() override;
    /// Makes the pointer record for the background test.
    void Start() override;
    /// Closes the screen when the pointer goes down on the background.
    void Update() override;

  private:
    eng::PointerEventData pointer;
    std::vector<eng::RaycastResult> touchResults;
};

}  // namespace fw
