/*
 * Sets the offer's visibility from the saved social flag on enabling; a change made while the menu
 * is open shows at the next enable.
 */
#include "framework/promotion/SocialOfferSlot.h"

#include "engine/GameObject.h"
#include "framework/services/AccessManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SocialOfferSlot)

void SocialOfferSlot::Describe(eng::Fields<SocialOfferSlot>& f) {
    f.Field("offer", &SocialOfferSlot::offer);
}

void SocialOfferSlot::OnEnable() {
    if (eng::GameObject* o = offer.Get()) o->SetActive(!AccessManager::Social());
}

}  // namespace fw
