#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

/// A light touch on the win screen: "You beat 3 players" over three made-up opponents, each with a
/// name and a flag, drawn anew at every win.
class BeatenOpponents : public eng::Behaviour {
    DALGONA_COMPONENT(BeatenOpponents, eng::Behaviour)
  public:
    /// "You beat N players".
    eng::Ref<eng::Text> headline;
    /// One flag per opponent.
    std::vector<eng::Ref<eng::Image>> flags;
    /// One name per opponent, in the same order.
    std::vector<eng::Ref<eng::Text>> names;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<BeatenOpponents>& f);

    /// Draws new opponents at every win (not while the screens are built: the game's random
    /// sequence stays as it was until the first win).
    void Awake() override;

  private:
    void Draw();
};

}  // namespace game
