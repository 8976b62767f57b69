#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace game {

class MainScene;

/// Offers the rate-the-app dialog over the win screen, as casual games do: from the third win on, at
/// most once a day, and never again once the player has rated.
class RateAppOffer : public eng::Behaviour {
    DALGONA_COMPONENT(RateAppOffer, eng::Behaviour)
  public:
    /// Wins before the first offer.
    int minWins = 3;
    /// Seconds of scaled time after the win, so the win screen is up first.
    float delay = 1.6f;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<RateAppOffer>& f);

    /// Whether to offer now: not rated yet, not offered today, enough wins.
    static bool ShouldOffer(bool rated, bool offeredToday, int wins, int minWins);

    /// Listens for the stored level of each win on the scene controller beside it.
    void Awake() override;

  private:
    void OnWin(int storedLevel);
};

}  // namespace game
