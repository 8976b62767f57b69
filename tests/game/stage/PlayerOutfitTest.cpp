/*
 * Checks that a stored outfit choice swaps the tracksuit materials on a newly made player and that
 * taking it off restores them. The choice passes through PlayerPrefs, so it must be stored before
 * the player is created. Results are compared as counts of parts per material path.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/PlayerOutfit.h"
#include "support/TestSupport.h"

namespace {

/// How many parts of the figure wear each material file.
std::map<std::string, int> Wearing(eng::GameObject* player) {
    std::vector<eng::MeshRenderer*> parts;
    player->GetComponentsInChildren(parts, true);
    std::map<std::string, int> out;
    for (eng::MeshRenderer* p : parts)
        if (p->material) ++out[p->material->path];
    return out;
}

class PlayerOutfitTest : public ::testing::Test {
  protected:
    // Preferences outlive a single test, so they are cleared before and after; a leftover outfit
    // would dress the player meant to be plain.
    void SetUp() override { eng::PlayerPrefs::DeleteAll(); }
    void TearDown() override { eng::PlayerPrefs::DeleteAll(); }
    eng::GameObject* MakePlayer() {
        std::string error;
        auto player = eng::Assets::Load<eng::TemplateAsset>("templates/characters/Player.json", &error);
        // ASSERT needs a function returning void, hence EXPECT in this one.
        EXPECT_NE(player, nullptr) << error;
        eng::GameObject* o = eng::Instantiate(*player);
        w.Frames(1);
        return o;
    }
    testsupport::WorldFixture w;
};

TEST_F(PlayerOutfitTest, TheStoredOutfitIsWornAndEveryTracksuitPartChanges) {
    eng::GameObject* usual = MakePlayer();
    std::map<std::string, int> before = Wearing(usual);
    ASSERT_GT(before["materials/tracksuit_teal.json"], 0);
    EXPECT_EQ(before["materials/tracksuit_plum.json"], 0);
    EXPECT_FALSE(usual->GetComponent<game::PlayerOutfit>()->wearing());

    game::PlayerOutfit::Store(1);
    eng::GameObject* dressed = MakePlayer();
    std::map<std::string, int> after = Wearing(dressed);
    EXPECT_TRUE(dressed->GetComponent<game::PlayerOutfit>()->wearing());
    EXPECT_EQ(after["materials/tracksuit_teal.json"], 0);
    EXPECT_EQ(after["materials/tracksuit_plum.json"], before["materials/tracksuit_teal.json"]);
    EXPECT_EQ(after["materials/tracksuit_plum_trim.json"], before["materials/tracksuit_trim.json"]);
    EXPECT_EQ(after["materials/skin.json"], before["materials/skin.json"]);

    dressed->GetComponent<game::PlayerOutfit>()->Wear(false);
    // Both sides are counted afresh because operator[] above inserted zero entries into the
    // earlier maps, which would make them unequal.
    EXPECT_EQ(Wearing(dressed), Wearing(usual));
}

}  // namespace
