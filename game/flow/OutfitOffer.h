#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"

namespace game {

/// Hands the outfit taken on the social screen to the seated player and stores it.
class OutfitOffer : public eng::Behaviour {
    DALGONA_COMPONENT(OutfitOffer, eng::Behaviour)
  public:
    /// Waits for the screens, then listens to the social screen.
    void Start() override;

  private:
    eng::Routine SubscribeRoutine();
    void Take(int id);
};

}  // namespace game
