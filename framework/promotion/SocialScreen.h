#pragma once
#include "engine/Action.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "framework/ui/BaseScreen.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace fw {

/// Offers a character for a visit to the publisher's page on a social network: any network button
/// opens that page, grants the character at once and closes the screen two seconds later.
class SocialScreen : public BaseScreen {
    DALGONA_COMPONENT(SocialScreen, BaseScreen)
  public:
    /// The character on offer.
    int characterId = 0;
    /// Shows the character's preview.
    eng::Ref<eng::Image> characterImage;
    /// Opens the publisher's page on the second network.
    eng::Ref<eng::Button> instagramButton;
    /// Opens the publisher's page on the first network.
    eng::Ref<eng::Button> facebookButton;
    /// Opens the publisher's page on the third network.
    eng::Ref<eng::Button> twitterButton;
    /// Declines.
    eng::Ref<eng::Button> notNowButton;
    /// Runs with characterId when the character is taken.
    eng::Action<int> TakeAction;
    /// Runs when the screen closes, with whether the character was taken.
    eng::Action<bool> CloseAction;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<SocialScreen>& f);

    /// The live screen, or null.
    static SocialScreen* Instance();
    /// characterId of the live screen (0 without one).
    static int CharacterId();

    /// Does nothing.
    void Init() override {}
    /// Opens a new offer: the preview of characterId, not taken yet.
    void Show() override;
    /// Back key and Not now: closes unless the character is being taken.
    void OnClickBackButton() override;
    /// True from the moment the character is taken until the screen is shown again.
    bool takeCharacter() const { return taken; }

    /// Claims Instance (a later one deactivates itself) and binds the buttons.
    void Awake() override;
    /// Frees the service slot.
    void OnDestroy() override;

  private:
    void TakeCharacter();
    /// Runs on the game manager: holds the screen by a handle, as the screen may go first.
    static eng::Routine TakeCharacterRoutine(eng::Ref<SocialScreen> screen);
    void Close();
    bool taken = false;
};

}  // namespace fw
