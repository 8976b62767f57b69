/*
 * Dresses a figure by swapping materials between two parallel lists, as an id kept in the player
 * preferences decides when the component starts or as a caller of Wear asks.
 */
#include "game/stage/PlayerOutfit.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

DALGONA_DEFINE_COMPONENT(PlayerOutfit)

void PlayerOutfit::Describe(eng::Fields<PlayerOutfit>& f) {
    f.Field("outfitId", &PlayerOutfit::outfitId)
        .Field("baseMaterials", &PlayerOutfit::baseMaterials)
        .Field("outfitMaterials", &PlayerOutfit::outfitMaterials);
}

void PlayerOutfit::Store(int id) {
    eng::PlayerPrefs::SetInt(kOutfitKey, id);
}
int PlayerOutfit::Stored() {
    return eng::PlayerPrefs::GetInt(kOutfitKey, 0);
}

void PlayerOutfit::Start() {
    // With nothing stored the id reads 0, which differs from the default outfitId of 1, so the
    // usual clothes go on.
    Wear(Stored() == outfitId);
}

void PlayerOutfit::Wear(bool outfit) {
    // Swapping the lists' roles lets one loop serve both directions; entries beyond the shorter
    // list are ignored.
    const auto& from = outfit ? baseMaterials : outfitMaterials;
    const auto& to = outfit ? outfitMaterials : baseMaterials;
    std::vector<eng::MeshRenderer*> parts;
    gameObject()->GetComponentsInChildren(parts, true);
    for (eng::MeshRenderer* part : parts)
        for (size_t i = 0; i < from.size() && i < to.size(); ++i)
            // Materials come from the asset cache, one object per file, so the path tells them apart.
            if (part->material && from[i] && part->material->path == from[i]->path) part->material = to[i];
    on = outfit;
}

}  // namespace game
