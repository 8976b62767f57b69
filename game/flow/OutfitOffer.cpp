/*
 * Applies the outfit chosen on the social screen. Start defers the subscription by one frame, and
 * Take then stores the choice and updates the seated player.
 */
#include "game/flow/OutfitOffer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/promotion/SocialScreen.h"
#include "game/flow/MainScene.h"
#include "game/stage/Actor.h"
#include "game/stage/PlayerOutfit.h"
#include "game/stage/World.h"

namespace game {

DALGONA_DEFINE_COMPONENT(OutfitOffer)

void OutfitOffer::Start() {
    StartRoutine(SubscribeRoutine());
}

eng::Routine OutfitOffer::SubscribeRoutine() {
    // The UI root builds its screens during the first frame.
    co_await eng::NextFrame{};
    fw::SocialScreen* screen = fw::SocialScreen::Instance();
    if (!screen) {
        eng::Log::Warning("OutfitOffer: the scene has no social screen. (SocialScreen)");
        co_return;
    }
    screen->TakeAction.Add([this](int id) { Take(id); }, this);
}

void OutfitOffer::Take(int id) {
    // Stored first, so the choice is kept even when no player is found below.
    PlayerOutfit::Store(id);
    // This component has to sit on the scene controller's own object.
    MainScene* scene = GetComponent<MainScene>();
    World* world = scene ? scene->world() : nullptr;
    Actor* player = world ? world->player.Get() : nullptr;
    if (PlayerOutfit* outfit = player ? player->GetComponent<PlayerOutfit>() : nullptr)
        outfit->Wear(id == outfit->outfitId);
}

}  // namespace game
