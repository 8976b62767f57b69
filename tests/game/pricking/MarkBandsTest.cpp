#include <gtest/gtest.h>

#include <cmath>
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
        AddPart(mark, "Crumbs", {0, -0.01f, 0}, 0.015f, crumbs, eng::Primitives::Disc());
        AddPart(mark, "Hole", {0, -0.005f, 0}, 0.01f, hole, eng::Primitives::Disc());
        return mark;
    }

    /// The cheap look of a mark: a triangle of each surface, the hole's above the crumbs' and a
    /// third surface of its own when `extraSurface`.
    GameObject* MakeDent(bool extraSurface = false) {
        GameObject* dent = GameObject::Create("Dent", holder->transform());
        AddPart(dent, "Crumbs", {0, -0.01f, 0}, 0.02f, crumbs, eng::Primitives::Disc(3));
        AddPart(dent, "Hole", {0, -0.005f, 0}, 0.015f, hole, eng::Primitives::Disc(3));
        if (extraSurface)
            AddPart(dent, "Shade", {0, -0.007f, 0}, 0.01f, std::make_shared<eng::Material>(),
                    eng::Primitives::Disc(3));
        return dent;
    }

    static void AddPart(GameObject* mark, const char* name, Vec3 at, float size,
                        std::shared_ptr<eng::Material> material, std::shared_ptr<eng::Mesh> mesh) {
        GameObject* part = GameObject::Create(name, mark->transform());
        part->transform()->SetLocalPosition(at);
        part->transform()->SetLocalScale({size, 1, size});
        part->AddComponent<eng::MeshFilter>()->mesh = std::move(mesh);
        part->AddComponent<eng::MeshRenderer>()->material = std::move(material);
    }

    /// A mark placed in the holder at a world point, at a fraction of its size.
    GameObject* Place(Vec3 world, float size) {
        GameObject* mark = MakeMark();
        MarkBands::HideParts(*mark);
        mark->transform()->SetLocalScale({size, 1, size});
        mark->transform()->SetPosition(world);
        return mark;
    }

    /// The mean of `per` vertices of a band mesh from vertex `first` on, in world space.
    Vec3 Centre(const eng::Mesh& band, size_t first, size_t per) const {
        Vec3 sum(0);
        for (size_t v = first; v < first + per; ++v) sum += band.positions[v];
        return Vec3(holder->transform()->localToWorldMatrix() * glm::vec4(sum / float(per), 1));
    }
    /// The mean of the vertices of full mark `k` in a band mesh, in world space.
    Vec3 MarkCentre(const eng::Mesh& band, size_t k) const {
        const size_t per = eng::Primitives::Disc()->positions.size();
        return Centre(band, k * per, per);
    }

    static std::vector<eng::MeshRenderer*> Renderers(GameObject* o) {
        std::vector<eng::MeshRenderer*> out;
        o->GetComponentsInChildren(out, true);
        return out;
    }

    testsupport::WorldFixture scene;
    std::shared_ptr<eng::Material> crumbs = std::make_shared<eng::Material>();
    std::shared_ptr<eng::Material> hole = std::make_shared<eng::Material>();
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

// Dents go into the bands of the surface they share with the holes, as a triangle each, at their
// mark's place; a dent pattern with a surface of its own gets bands of its own.
TEST_F(MarkBandsTest, DentsAreTrianglesInTheBandsOfTheirSurface) {
    GameObject* dent = MakeDent();
    bands.Prepare(holder->transform(), *pattern, MarkBands::kCellsPerBand, dent);
    ASSERT_EQ(bands.BandCount(), 2u) << "the dent's parts share the holes' surfaces";
    for (eng::MeshRenderer* r : Renderers(dent)) EXPECT_FALSE(r->enabled) << "the dent pattern is drawn";
    const Vec3 a{1.2f, 0.5f, -2.1f}, b{0.9f, 0.5f, -1.8f};
    bands.Add(0, *Place(a, 1.0f));
    bands.Add(1, *Place(b, 0.5f), MarkBands::Look::Dent);
    const size_t disc = eng::Primitives::Disc()->positions.size();
    const eng::Mesh& crumbBand = *bands.BandMesh(0);
    const eng::Mesh& holeBand = *bands.BandMesh(1);
    ASSERT_EQ(crumbBand.positions.size(), disc + 3);
    ASSERT_EQ(holeBand.positions.size(), disc + 3);
    EXPECT_EQ(holeBand.indices.size(), eng::Primitives::Disc()->indices.size() + 3)
        << "a dent is one triangle";
    EXPECT_EQ(crumbBand.normals.size(), crumbBand.positions.size());
    EXPECT_EQ(crumbBand.uvs.size(), crumbBand.positions.size());
    EXPECT_LT(glm::distance(Centre(holeBand, disc, 3), b + Vec3(0, -0.005f, 0)), 1e-5f);
    // At half size: a side of the triangle in the hole's circle, 0.015 across, is sqrt(3)/2 of that.
    EXPECT_NEAR(glm::distance(holeBand.positions[disc], holeBand.positions[disc + 1]),
                0.5f * 0.015f * 0.5f * std::sqrt(3.0f), 1e-4f);
    EXPECT_EQ(bands.MarkCount(), 2u);

    bands.Prepare(holder->transform(), *pattern, MarkBands::kCellsPerBand, MakeDent(true));
    EXPECT_EQ(bands.BandCount(), 3u);
    EXPECT_EQ(bands.MarkCount(), 0u) << "a new pattern starts the bands empty";
}

TEST_F(MarkBandsTest, WithoutADentPatternDentsAreDrawnInFull) {
    bands.Prepare(holder->transform(), *pattern, MarkBands::kCellsPerBand);
    bands.Add(3, *Place({1, 0.5f, -2}, 0.2f), MarkBands::Look::Dent);
    EXPECT_EQ(bands.BandMesh(0)->positions.size(), eng::Primitives::Disc()->positions.size());
    EXPECT_EQ(bands.BandMesh(1)->positions.size(), eng::Primitives::Disc()->positions.size());
}

// A band holding a full band's worth of the larger look (here the full marks) has room for any mix.
TEST_F(MarkBandsTest, ABandOfMixedLooksNeverGrowsItsArrays) {
    bands.Prepare(holder->transform(), *pattern, MarkBands::kCellsPerBand, MakeDent());
    const eng::Mesh& crumbBand = *bands.BandMesh(0);
    const size_t positions = crumbBand.positions.capacity(), uvs = crumbBand.uvs.capacity();
    for (size_t cell = 0; cell < MarkBands::kCellsPerBand; ++cell)
        bands.Add(cell, *Place({1 + 0.001f * float(cell), 0.5f, -2}, 1),
                  cell % 3 == 0 ? MarkBands::Look::Dent : MarkBands::Look::Full);
    EXPECT_EQ(crumbBand.positions.capacity(), positions) << "adding a mark in play allocated";
    EXPECT_EQ(crumbBand.uvs.capacity(), uvs);
}

}  // namespace
