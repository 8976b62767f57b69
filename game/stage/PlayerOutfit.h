#pragma once
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace eng {
class Material;
}

namespace game {

/// The seated player's clothes: the usual tracksuit, or the outfit taken on the social screen, which
/// is stored and worn from then on.
class PlayerOutfit : public eng::Behaviour {
    DALGONA_COMPONENT(PlayerOutfit, eng::Behaviour)
  public:
    /// Preference key of the outfit worn (0: the usual tracksuit).
    static constexpr const char* kOutfitKey = "Outfit";
    /// The outfit this component can put on.
    int outfitId = 1;
    /// The usual materials that the outfit replaces.
    std::vector<std::shared_ptr<eng::Material>> baseMaterials;
    /// The outfit's materials, one for each of baseMaterials.
    std::vector<std::shared_ptr<eng::Material>> outfitMaterials;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<PlayerOutfit>& f);

    /// Stores the outfit as the one to wear.
    static void Store(int id);
    /// The stored outfit.
    static int Stored();
    /// Puts the outfit on (true) or back to the usual tracksuit, on every part of the figure.
    void Wear(bool outfit);
    /// True while the outfit is on.
    bool wearing() const { return on; }

    /// Wears what is stored.
    void Start() override;

  private:
    bool on = false;
};

}  // namespace game
