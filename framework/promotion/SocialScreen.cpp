/*
 * Offers a character in return for opening a social page. A page button opens the page and calls
 * TakeCharacter, which reports the id and starts a routine that saves the offer as taken, waits
 * two seconds and closes the screen. The taken flag links the two ways out: it blocks the back
 * button during the wait and is passed to CloseAction.
 */
#include "framework/promotion/SocialScreen.h"

#include "engine/GameObject.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/scene/TimeExtensions.h"
#include "framework/services/AccessManager.h"
#include "framework/services/GameManager.h"
#include "framework/services/PublishManager.h"
#include "framework/services/SpriteAtlasManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SocialScreen)

SocialScreen* SocialScreen::Instance() {
    return eng::ServiceRegistry::Live<SocialScreen>();
}

void SocialScreen::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

void SocialScreen::Describe(eng::Fields<SocialScreen>& f) {
    f.Field("characterId", &SocialScreen::characterId)
        .Field("characterImage", &SocialScreen::characterImage)
        .Field("instagramButton", &SocialScreen::instagramButton)
        .Field("facebookButton", &SocialScreen::facebookButton)
        .Field("twitterButton", &SocialScreen::twitterButton)
        .Field("notNowButton", &SocialScreen::notNowButton);
}

// Gives 0 when no screen is live.
int SocialScreen::CharacterId() {
    SocialScreen* s = Instance();
    return s ? s->characterId : 0;
}

void SocialScreen::Awake() {
    // One screen per world holds the service. A second one fails the claim, hides itself and
    // leaves its buttons unbound.
    if (!gameObject()->world()->Services().Claim(this)) {
        gameObject()->SetActive(false);
        return;
    }
    // The page may not open (no internet shows its dialog instead): the character is granted anyway.
    if (eng::Button* b = instagramButton.Get())
        b->onClick.Add(
            [this] {
                PublishManager::OpenInstagramPage();
                TakeCharacter();
            },
            this);
    if (eng::Button* b = facebookButton.Get())
        b->onClick.Add(
            [this] {
                PublishManager::OpenFacebookPage();
                TakeCharacter();
            },
            this);
    if (eng::Button* b = twitterButton.Get())
        b->onClick.Add(
            [this] {
                PublishManager::OpenTwitterPage();
                TakeCharacter();
            },
            this);
    if (eng::Button* b = notNowButton.Get()) b->onClick.Add([this] { OnClickBackButton(); }, this);
}

void SocialScreen::Show() {
    gameObject()->SetActive(true);
    if (eng::Image* image = characterImage.Get())
        if (SpriteAtlasManager* sprites = SpriteAtlasManager::Instance())
            image->sprite = sprites->GetSharkPreview(characterId);
    // Cleared on each Show; otherwise a screen that was used once would ignore Not now.
    taken = false;
}

void SocialScreen::TakeCharacter() {
    TakeAction.Invoke(characterId);
    // On the game manager, so the close still comes when this screen's object is hidden meanwhile.
    GameManager::StartStaticRoutine(TakeCharacterRoutine(this));
}

// Holds a Ref rather than a raw pointer, because the screen may be destroyed during the wait. It
// is looked up again after the wait, and the offer is saved as taken even if the screen is gone.
eng::Routine SocialScreen::TakeCharacterRoutine(eng::Ref<SocialScreen> screen) {
    AccessManager::SetSocial(true);
    if (SocialScreen* s = screen.Get()) s->taken = true;
    co_await TimeExtensions::WaitForSeconds(2.0f);
    if (SocialScreen* s = screen.Get()) s->Close();
}

void SocialScreen::Close() {
    // Listeners hear the result before the object is hidden.
    CloseAction.Invoke(taken);
    gameObject()->SetActive(false);
}

void SocialScreen::OnClickBackButton() {
    // Once the character is taken the routine closes the screen, so closing here as well would
    // report the result twice.
    if (!taken) Close();
}

}  // namespace fw
