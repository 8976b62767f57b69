// What the world's render registry puts into the render list: which renderers, at which places
// (kept world matrices must follow every change above them), particles, views and UI targets.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderRegistry.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {

// Gives each test its own world and one RenderList, which is reused for repeated extractions. The
// tests count on Extract replacing the previous contents: after a second call, items[0] is the new
// state and not a leftover.
struct RenderRegistryTest : ::testing::Test {
    testsupport::WorldFixture scene;
    RenderList list;
    // The screen size is static state that outlives a test, so it is read at construction and put
    // back in TearDown.
    int savedW = Screen::width(), savedH = Screen::height();

    // The view test expects a pixel rectangle of exactly this size.
    void SetUp() override { Screen::SetSize(320, 240); }
    void TearDown() override { Screen::SetSize(savedW, savedH); }

    // Builds the least that gets drawn: a filter holding a mesh and a renderer on the same object.
    // No material is assigned, so tests that need one set it themselves.
    static GameObject* MakeMesh(const std::string& name, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<MeshFilter>()->mesh = Primitives::Cube();
        o->AddComponent<MeshRenderer>();
        return o;
    }

    void Extract() { scene.world.Renderables().Extract(list); }

    /// Translation of the drawn model matrix of the only item.
    glm::vec3 DrawnAt() const {
        // EXPECT is used because ASSERT cannot return from a function with a result. On an empty
        // list the NAN vector compares unequal to everything, so the caller's check fails as well
        // instead of reading past the end.
        EXPECT_EQ(list.items.size(), 1u);
        return list.items.empty() ? glm::vec3(NAN) : glm::vec3(list.items[0].instance.model[3]);
    }
};

// --- Which renderers are drawn ------------------------------------------------------------------

struct ItemCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    // Runs once the pair exists and before the first extraction; the parent comes first, then the
    // object with the mesh.
    std::function<void(GameObject* parent, GameObject* drawn)> change;
    size_t items;
};

class RegistryItems : public RenderRegistryTest, public ::testing::WithParamInterface<ItemCase> {};

// Each case starts from one drawable child under a plain parent, changes one aspect and counts the
// items left. Changes to the parent must reach the child's renderer too.
TEST_P(RegistryItems, OnlyEnabledRenderersOfActiveObjectsWithAMesh) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* drawn = MakeMesh("Drawn", parent->transform());
    GetParam().change(parent, drawn);
    scene.Frames(1);  // destroyed objects are freed at the frame's end
    Extract();
    EXPECT_EQ(list.items.size(), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryItems,
    ::testing::Values(
        ItemCase{"AsMade", [](GameObject*, GameObject*) {}, 1},
        ItemCase{"RendererDisabled",
                 [](GameObject*, GameObject* o) { o->GetComponent<MeshRenderer>()->enabled = false; }, 0},
        ItemCase{"ParentInactive", [](GameObject* p, GameObject*) { p->SetActive(false); }, 0},
        ItemCase{"NoMesh", [](GameObject*, GameObject* o) { o->GetComponent<MeshFilter>()->mesh.reset(); },
                 0},
        ItemCase{"FilterDestroyed",
                 [](GameObject*, GameObject* o) { Destroy(o->GetComponent<MeshFilter>()); }, 0},
        ItemCase{"RendererDestroyed",
                 [](GameObject*, GameObject* o) { Destroy(o->GetComponent<MeshRenderer>()); }, 0},
        ItemCase{"ParentDestroyed", [](GameObject* p, GameObject*) { Destroy(p); }, 0},
        ItemCase{"SecondRendererIgnored", [](GameObject*, GameObject* o) { o->AddComponent<MeshRenderer>(); },
                 1},
        ItemCase{"CloneDrawnToo",
                 [](GameObject*, GameObject* o) {
                     // A made-up mesh is no asset a clone can carry: given to both afterwards.
                     o->GetComponent<MeshFilter>()->mesh.reset();
                     // Cloned while the filter is empty; afterwards each object gets its own cube,
                     // so both count and the total is 2.
                     GameObject* clone = Instantiate(o);
                     // ASSERT leaves only this lambda, not the test; the item count is still
                     // checked afterwards.
                     ASSERT_NE(clone, nullptr);
                     for (GameObject* x : {o, clone})
                         x->GetComponent<MeshFilter>()->mesh = Primitives::Cube();
                 },
                 2},
        ItemCase{"CloneOfADisabledRendererStaysDisabled",
                 [](GameObject*, GameObject* o) {
                     o->GetComponent<MeshFilter>()->mesh.reset();
                     // Must be switched off before Instantiate, since it is the copied flag that
                     // is under test.
                     o->GetComponent<MeshRenderer>()->enabled = false;
                     GameObject* clone = Instantiate(o);
                     ASSERT_NE(clone, nullptr);
                     // The clone now lacks nothing but an enabled renderer, and the original has
                     // neither mesh nor enabled renderer. An item could therefore come only from a
                     // clone that had lost the disabled flag.
                     clone->GetComponent<MeshFilter>()->mesh = Primitives::Cube();
                 },
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A destroyed renderer's handle leaves the registry at the next extraction.
TEST_F(RenderRegistryTest, DestroyedRenderersLeaveTheRegistry) {
    // Counting from a baseline keeps the test independent of anything the world has already
    // registered.
    const size_t before = scene.world.Renderables().rendererCount();
    GameObject* o = MakeMesh("Gone");
    // The renderer is counted as soon as it is added, with no extraction in between.
    EXPECT_EQ(scene.world.Renderables().rendererCount(), before + 1);
    Destroy(o);
    // The order matters: the frame's end frees the object, and only then can the extraction find
    // the handle dead and drop it.
    scene.Frames(1);
    Extract();
    EXPECT_EQ(scene.world.Renderables().rendererCount(), before);
}

// A tint's opacity under one blends an opaque material's surface (an object fading out); it casts
// its shadow while it is at least half there. A see-through material stays see-through.
TEST_F(RenderRegistryTest, ATintLessThanOpaqueBlendsTheSurfaceAndKeepsItsShadowToHalfway) {
    auto glass = std::make_shared<Material>();
    glass->transparent = true;
    // The halfway mark is inclusive: 0.5 still casts a shadow and 0.3 does not. The last row has
    // full alpha, so its transparency can come only from the material.
    const struct {
        float alpha;
        bool seeThroughMaterial, transparent, castShadows;
    } cases[] = {{1.0f, false, false, true},
                 {0.7f, false, true, true},
                 {0.5f, false, true, true},
                 {0.3f, false, true, false},
                 {1.0f, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.alpha) + (c.seeThroughMaterial ? " glass" : ""));
        GameObject* o = MakeMesh("Faded");
        auto* r = o->GetComponent<MeshRenderer>();
        r->tint.w = c.alpha;
        if (c.seeThroughMaterial) r->material = glass;
        Extract();
        ASSERT_EQ(list.items.size(), 1u);
        EXPECT_EQ(list.items[0].transparent, c.transparent);
        EXPECT_EQ(list.items[0].castShadows, c.castShadows);
        EXPECT_FLOAT_EQ(list.items[0].instance.baseColor.w, c.alpha);
        // Clears the object away before the next row, which again expects exactly one item.
        Destroy(o);
        scene.Frames(1);
    }
}

// --- Kept world matrices follow changes above them ----------------------------------------------

struct MoveCase {
    const char* name;
    // Receives the three levels of the chain from the top down, then an unrelated root to move
    // under.
    std::function<void(Transform* grandparent, Transform* parent, Transform* child, Transform* other)> move;
};

class RegistryPlaces : public RenderRegistryTest, public ::testing::WithParamInterface<MoveCase> {};

// The drawn object keeps its world matrix from frame to frame; after any change to it or to a
// transform above it the list must show it where its transform says.
TEST_P(RegistryPlaces, DrawnMatrixFollowsTheTransformAfterAChange) {
    // Each level offsets along its own axis, so the starting point (1, 2, 3) shows that all three
    // contribute.
    GameObject* grandparent = GameObject::Create("Grandparent");
    grandparent->transform()->SetPosition({1, 0, 0});
    GameObject* parent = GameObject::Create("Parent", grandparent->transform());
    parent->transform()->SetLocalPosition({0, 2, 0});
    GameObject* child = MakeMesh("Child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 3});
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({-5, 0, 0});
    // This first extraction is needed for the registry to have a matrix to keep. Without it the
    // second would compute everything anew and a stale matrix could not show up.
    Extract();
    ASSERT_EQ(DrawnAt(), glm::vec3(1, 2, 3));
    GetParam().move(grandparent->transform(), parent->transform(), child->transform(), other->transform());
    Extract();
    // Read only after the extraction, so that asking the transform for its matrix cannot bring
    // anything up to date on the registry's behalf.
    const glm::mat4 expected = child->transform()->localToWorldMatrix();
    // Compares the three axes as well as the translation, because some changes leave the position
    // where it was.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(list.items[0].instance.model[c][r], expected[c][r], 1e-5f)
                << "column " << c << " row " << r;
}

INSTANTIATE_TEST_SUITE_P(Changes, RegistryPlaces,
                         ::testing::Values(MoveCase{"GrandparentMoved",
                                                    [](Transform* g, Transform*, Transform*, Transform*) {
                                                        // Only x changes at the top of the chain, which
                                                        // takes the child from (1, 2, 3) to (4, 2, 3).
                                                        g->SetPosition({4, 0, 0});
                                                    }},
                                           MoveCase{"ParentTurned",
                                                    [](Transform*, Transform* p, Transform*, Transform*) {
                                                        // A quarter turn about y swings the child's offset
                                                        // of 3 from the z axis onto the x axis.
                                                        p->SetLocalEulerAngles({0, 90, 0});
                                                    }},
                                           MoveCase{"ParentWorldRotation",
                                                    [](Transform*, Transform* p, Transform*, Transform*) {
                                                        // Sets the rotation in world space, a different
                                                        // setter from the local ones in the neighbouring
                                                        // cases.
                                                        p->SetRotation(EulerToQuat({30, 0, 0}));
                                                    }},
                                           MoveCase{"GrandparentScaled",
                                                    [](Transform* g, Transform*, Transform*, Transform*) {
                                                        // Scales about the grandparent's origin at (1, 0,
                                                        // 0), so the child goes to (1, 4, 6) and doubles in
                                                        // size.
                                                        g->SetLocalScale({2, 2, 2});
                                                    }},
                                           MoveCase{"ParentLocalRotation",
                                                    [](Transform*, Transform* p, Transform*, Transform*) {
                                                        // The child's offset lies along the z axis being
                                                        // turned about, so it stays at (1, 2, 3) and only
                                                        // its axes change.
                                                        p->SetLocalRotation(EulerToQuat({0, 0, 45}));
                                                    }},
                                           MoveCase{"ChildMoved",
                                                    [](Transform*, Transform*, Transform* c, Transform*) {
                                                        // Changes the drawn object itself, with everything
                                                        // above it untouched: it ends at (1, 2, -1).
                                                        c->SetLocalPosition({0, 0, -1});
                                                    }},
                                           MoveCase{"ChildKeepsWorldUnderANewParent",
                                                    [](Transform* g, Transform*, Transform* c, Transform*) {
                                                        // Scaling comes first, so the pose to keep is
                                                        // already stretched threefold along x. The child
                                                        // then skips its old parent but must stay at (1, 2,
                                                        // 3), which makes its local position (0, 2, 3).
                                                        g->SetLocalScale({3, 1, 1});
                                                        c->SetParent(g, true);
                                                    }},
                                           MoveCase{"Reparented",
                                                    [](Transform*, Transform*, Transform* c, Transform* o) {
                                                        // Passing false keeps the local position (0, 0, 3)
                                                        // instead, so under the other root at (-5, 0, 0) the
                                                        // child jumps to (-5, 0, 3).
                                                        c->SetParent(o, false);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Particles, views, lights -------------------------------------------------------------------

// Only enabled systems with live particles, their particles in world space.
TEST_F(RenderRegistryTest, ParticleSystemsWithLiveParticlesInWorldSpace) {
    GameObject* o = GameObject::Create("Sparks");
    o->transform()->SetPosition({0, 5, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    // No speed and no radius hold the particles at the emitter. In local space that is the origin,
    // so the y of 5 expected in the list can come only from the conversion to world space.
    ps->main.startSpeed = 0;
    ps->main.simulationSpace = ParticleSimulationSpace::Local;
    ps->shape.radius = 0;
    Extract();
    EXPECT_TRUE(list.particleSystems.empty()) << "no live particles yet";
    // Emitted particles count as live at once; no frame is needed before extracting.
    ps->Emit(3);
    Extract();
    ASSERT_EQ(list.particleSystems.size(), 1u);
    EXPECT_EQ(list.particleSystems[0].particleCount, 3u);
    // Particles lie in one flat array shared by the list, while the system's entry records how
    // many are its own.
    ASSERT_EQ(list.particles.size(), 3u);
    EXPECT_NEAR(list.particles[0].position.y, 5.0f, 1e-4f);
    ps->SetEnabled(false);
    Extract();
    EXPECT_TRUE(list.particleSystems.empty());
}

// Each item and particle system carries its object's layer as a bit and each view its camera's
// culling mask, for the passes to match.
TEST_F(RenderRegistryTest, LayersAndCullingMasksReachTheList) {
    struct LayerCase {
        int layer;
        uint32_t bit;
    };
    // Covers both ends of the range and one between: layer 9 gives 512, and layer 31 the top bit,
    // which is why the shift is done on an unsigned value.
    for (const LayerCase c : {LayerCase{0, 1u}, LayerCase{9, 1u << 9}, LayerCase{31, 1u << 31}}) {
        SCOPED_TRACE(c.layer);
        GameObject* mesh = MakeMesh("Mesh");
        mesh->layer = c.layer;
        GameObject* sparks = GameObject::Create("Sparks");
        sparks->layer = c.layer;
        auto* ps = sparks->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->Emit(1);
        Extract();
        ASSERT_EQ(list.items.size(), 1u);
        EXPECT_EQ(list.items[0].layerBit, c.bit);
        ASSERT_EQ(list.particleSystems.size(), 1u);
        EXPECT_EQ(list.particleSystems[0].layerBit, c.bit);
        // Both objects go before the next layer is tried, or the lists would hold more than one
        // entry.
        Destroy(mesh);
        Destroy(sparks);
        scene.Frames(1);
    }
    GameObject* o = GameObject::Create("Main Camera");
    // Everything but layer 8, which as 32 bits is 0xFFFFFEFF; the view must carry the same bits.
    o->AddComponent<Camera>()->cullingMask = ~(1 << 8);
    Extract();
    ASSERT_EQ(list.views.size(), 1u);
    EXPECT_EQ(list.views[0].cullingMask, ~(1u << 8));
}

// Views in drawing order with the main camera marked (its lens giving the camera's own points), and
// the active lights.
TEST_F(RenderRegistryTest, ViewsInDepthOrderWithTheMainOneMarked) {
    // Leaves the camera's other settings at their defaults, so the views differ by depth and by
    // whatever the test changes afterwards.
    auto camera = [](const char* name, float depth) {
        GameObject* o = GameObject::Create(name);
        auto* c = o->AddComponent<Camera>();
        c->depth = depth;
        return c;
    };
    camera("Overlay Camera", 5);
    Camera* main = camera("Main Camera", 1);
    main->transform()->SetPosition({0, 1, -3});
    camera("Backdrop", -2);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 0, 0});
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;
    Extract();
    ASSERT_EQ(list.views.size(), 3u);
    // An index into the sorted views: depths 5, 1 and -2 come out as -2, 1, 5, which puts the main
    // camera in the middle.
    EXPECT_EQ(list.mainView, 1);
    EXPECT_EQ(list.views[1].eye, glm::vec3(0, 1, -3));
    // A camera with its default rectangle covers the whole 320 by 240 screen set up by the
    // fixture.
    EXPECT_EQ(list.views[0].pixelRect, glm::vec4(0, 0, 320, 240));
    // A corner of the viewport is used because field of view and aspect both affect it, while the
    // centre would hide a difference in either.
    const glm::vec3 corner = list.views[1].ViewportToWorldPoint({1, 1, 4});
    const glm::vec3 cameraCorner = main->ViewportToWorldPoint({1, 1, 4});
    EXPECT_EQ(corner, cameraCorner);
    ASSERT_EQ(list.lights.size(), 1u);
    EXPECT_EQ(list.lights[0].shadows, LightShadows::Soft);
}

}  // namespace
