#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class GameObject;
}

namespace fw {

/// Shows the way to the social offer (a button of a menu) only while the offer has not been taken.
class SocialOfferSlot : public eng::Behaviour {
    DALGONA_COMPONENT(SocialOfferSlot, eng::Behaviour)
  public:
    /// The button that opens the offer.
    eng::Ref<eng::GameObject> offer;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<SocialOfferSlot>& f);

    /// Each time the menu opens: the offer shows unless it was taken.
    void OnEnable() override;
};

}  // namespace fw
