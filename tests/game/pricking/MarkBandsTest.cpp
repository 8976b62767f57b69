#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/pricking/MarkBands.h"
#include "support/TestSupport.h"

using eng::GameObject;
using eng::Vec3;
using game::MarkBands;

namespace {

/// A mark with two flat parts (a wide disc of crumbs, a small hole above it) under a holder that
/// stands off the origin, so a band that ignored the holder's or a part's frame shows it.
class MarkBandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        holder = GameObject::Create("Marks");
        holder->transform()->SetPosition({1, 0.5f, -2});
        pattern = MakeMark();
    }

    GameObject* MakeMark() {
        GameObject* mark = GameObject::Create("Mark", holder->transform());
        AddPart(mark, "Crumbs", {0, -0.01f, 0}, 0.015f);
        AddPart(mark, "Hole", {0, -0.005f, 0}, 0.01f);
        return mark;
    }

    void AddPart(GameObject* mark, const char* name, Vec3 at, float size) {
        GameObject* part = GameObject::Create(name, mark->transform());
        part->transform()->SetLocalPosition(at);
        part->transform()->SetLocalScale({size, 1, size});
        part->AddComponent<eng::MeshFilter>()->mesh = eng::Primitives::Disc();
        part->AddComponent<eng::MeshRenderer>()->material = std::make_shared<eng::Material>();
    }

    /// A mark placed in the holder at a world point, at a fraction of its size.
    GameObject* Place(Vec3 world, float size) {
        GameObject* mark = MakeMark();
        MarkBands::HideParts(*mark);
        mark->transform()->SetLocalScale({size, 1, size});
        mark->transform()->SetPosition(world);
        return mark;
    }

    /// The mean of the vertices of mark `k` in a band mesh, in world space.
    Vec3 MarkCentre(const eng::Mesh& band, size_t k) const {
        const size_t per = eng::Primitives::Disc()->positions.size();
        Vec3 sum(0);
        for (size_t v = k * per; v < (k + 1) * per; ++v) sum += band.positions[v];
        return Vec3(holder->transform()->localToWorldMatrix() * glm::vec4(sum / float(per), 1));
    }

    static std::vector<eng::MeshRenderer*> Renderers(GameObject* o) {
        std::vector<eng::MeshRenderer*> out;
        o->GetComponentsInChildren(out, true);
        return out;
    }

    testsupport::WorldFixture scene;
    GameObject* holder = nullptr;
    GameObject* pattern = nullptr;
    MarkBands bands;
};

TEST_F(MarkBandsTest, MarksLandInTheBandOfTheirCellAtTheirPlaceAndSize) {
    bands.Prepare(holder->transform(), *pattern, 300);
    ASSERT_EQ(bands.BandCount(), 6u) << "two parts, three bands of cells each";
    for (eng::MeshRenderer* r : Renderers(pattern))
        EXPECT_FALSE(r->enabled) << "the pattern's own parts would be drawn as well";
    const Vec3 a{1.2f, 0.5f, -2.1f}, b{0.9f, 0.5f, -1.8f};
    bands.Add(5, *Place(a, 1.0f));
    bands.Add(200, *Place(b, 0.5f));
    bands.Add(7, *Place(b, 1.0f));
    EXPECT_EQ(bands.MarkCount(), 3u);
    const size_t per = eng::Primitives::Disc()->positions.size();
    // Mesh part 0 (crumbs), band 0 holds cells 5 and 7; band 1 holds cell 200; band 2 is empty.
    ASSERT_EQ(bands.BandMesh(0)->positions.size(), 2 * per);
    ASSERT_EQ(bands.BandMesh(1)->positions.size(), per);
    EXPECT_TRUE(bands.BandMesh(2)->positions.empty());
    EXPECT_LT(glm::distance(MarkCentre(*bands.BandMesh(0), 0), a + Vec3(0, -0.01f, 0)), 1e-5f);
    EXPECT_LT(glm::distance(MarkCentre(*bands.BandMesh(3), 1), b + Vec3(0, -0.005f, 0)), 1e-5f);
    // The half-size mark of cell 200: its crumbs span half the pattern's width.
    const eng::Mesh& far = *bands.BandMesh(1);
    EXPECT_NEAR(far.boundsMax.x - far.boundsMin.x, 0.5f * 0.015f, 1e-4f);
    EXPECT_EQ(far.indices.size(), eng::Primitives::Disc()->indices.size());
    EXPECT_GE(far.boundsMin.y, -0.011f);
    EXPECT_LE(far.boundsMax.y, -0.009f);
}

TEST_F(MarkBandsTest, AFullBandNeverGrowsItsArraysAndClearingHidesIt) {
    bands.Prepare(holder->transform(), *pattern, MarkBands::kCellsPerBand);
    ASSERT_EQ(bands.BandCount(), 2u);
    const eng::Mesh& crumbs = *bands.BandMesh(0);
    const size_t positions = crumbs.positions.capacity(), indices = crumbs.indices.capacity();
    const uint32_t version = crumbs.version;
    for (size_t cell = 0; cell < MarkBands::kCellsPerBand; ++cell)
        bands.Add(cell, *Place({1 + 0.001f * float(cell), 0.5f, -2}, 1));
    EXPECT_EQ(crumbs.positions.capacity(), positions) << "adding a mark in play allocated";
    EXPECT_EQ(crumbs.indices.capacity(), indices);
    EXPECT_GT(crumbs.version, version) << "the renderer would keep drawing the old band";
    const std::vector<eng::MeshRenderer*> renderers = Renderers(holder);
    size_t drawn = 0;
    for (eng::MeshRenderer* r : renderers) drawn += r->enabled ? 1 : 0;
    EXPECT_EQ(drawn, 2u) << "only the two bands draw";
    bands.Clear();
    EXPECT_TRUE(crumbs.positions.empty());
    EXPECT_EQ(bands.MarkCount(), 0u);
    drawn = 0;
    for (eng::MeshRenderer* r : renderers) drawn += r->enabled ? 1 : 0;
    EXPECT_EQ(drawn, 0u) << "an empty band is drawn";
    // The next round reuses the bands it has and makes only the ones it lacks.
    bands.Prepare(holder->transform(), *pattern, 2 * MarkBands::kCellsPerBand);
    EXPECT_EQ(bands.BandCount(), 4u);
    EXPECT_EQ(bands.BandMesh(0), &crumbs);
}

}  // namespace
