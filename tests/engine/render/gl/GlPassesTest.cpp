// The renderer's passes driven by render lists made by hand, with no world: what each pass draws and
// how many draws it makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "engine/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderList.h"
#include "engine/render/gl/GlDrawList.h"
#include "engine/render/gl/GlParticlePass.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlShadowPass.h"
#include "engine/render/gl/GlSpriteProgram.h"
#include "engine/render/gl/GlSurfacePass.h"
#include "engine/render/gl/GlUiPass.h"

using namespace eng;
using gltest::Near;
using gltest::Str;

namespace {

constexpr int kWidth = 320, kHeight = 240;

/// A hidden offscreen window and the GPU caches the passes share; skips without a GL context.
struct GlPasses : ::testing::Test {
    std::unique_ptr<Window> window;
    GlMeshCache meshes;
    GlTextureCache textures;
    GlSpriteProgram sprites;
    GlFrameStats stats;
    RenderList list;
    GlDrawList drawList;
    int savedW = Screen::width(), savedH = Screen::height();

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Window::Settings ws;
        ws.width = kWidth;
        ws.height = kHeight;
        ws.hidden = true;
        ws.vsync = false;
        std::string error;
        window = Window::Open(ws, error);
        if (!window) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
        Screen::SetSize(kWidth, kHeight);
        textures.Init();
        ASSERT_TRUE(sprites.Build(error)) << error;
    }

    void TearDown() override {
        meshes.Clear();
        textures.Clear();
        Screen::SetSize(savedW, savedH);
    }

    /// A camera at `eye` looking along +Z over the whole window.
    static RenderView View(glm::vec3 eye = {0, 0, -5}) {
        RenderView v;
        v.pixelRect = {0, 0, kWidth, kHeight};
        v.clearFlags = CameraClearFlags::SolidColor;
        v.projection = glm::perspectiveRH_NO(glm::radians(60.0f), float(kWidth) / kHeight, 0.1f, 100.0f);
        v.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::translate(glm::mat4(1), -eye);
        v.eye = eye;
        return v;
    }

    /// Where a world point lands in pixels (origin lower-left).
    static glm::vec2 OnScreen(const RenderView& v, glm::vec3 p) {
        const glm::vec4 clip = v.projection * v.view * glm::vec4(p, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * kWidth, (ndc.y * 0.5f + 0.5f) * kHeight};
    }

    static std::shared_ptr<Material> Flat(glm::vec4 colour, bool transparent = false) {
        auto m = std::make_shared<Material>();
        m->color = colour;
        m->unlit = true;
        m->transparent = transparent;
        return m;
    }

    /// An item of a mesh at a place and scale with its linear base colour (which stands for the
    /// material's colour times the tint; channels of 0 and 1 read the same in sRGB).
    static RenderItem Item(std::shared_ptr<Mesh> mesh, const Material* material, glm::vec3 position,
                           glm::vec3 scale = glm::vec3(1), glm::vec4 colour = glm::vec4(1)) {
        RenderItem it;
        it.mesh = std::move(mesh);
        it.material = material;
        it.instance.model = glm::scale(glm::translate(glm::mat4(1), position), scale);
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(it.instance.model));
        for (int c = 0; c < 3; ++c) it.instance.normal[c] = glm::vec4(normal[c], 0);
        it.instance.baseColor = colour;
        it.mirrored = scale.x * scale.y * scale.z < 0;
        it.transparent = material->transparent;
        return it;
    }

    /// The window framebuffer cleared to black, the whole window as viewport.
    static void ClearWindow() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    /// The window framebuffer's colour at a pixel (origin lower-left).
    static glm::ivec3 Pixel(glm::vec2 p) {
        uint8_t rgb[3] = {0, 0, 0};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(int(p.x), int(p.y), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
};

// --- Surfaces: batching, instancing, merging ----------------------------------------------------

struct SurfaceCase {
    const char* name;
    int mergeSmallObjects;
    bool transparent;
    bool mirrorEveryThird;
    bool tintEach;
    int drawCalls, mergedDraws;
};

class GlSurfacePassBatches : public GlPasses, public ::testing::WithParamInterface<SurfaceCase> {};

// A row of twelve cubes of one mesh and material: how many draws they take follows the grouping
// rules, and every cube still shows its own colour at its own place.
TEST_P(GlSurfacePassBatches, TwelveCubesTakeTheDrawsTheirGroupingAllows) {
    const SurfaceCase& c = GetParam();
    constexpr int kCubes = 12;
    auto cube = Primitives::Cube();
    auto material = Flat({1, 1, 1, c.transparent ? 0.999f : 1.0f}, c.transparent);
    const RenderView view = View();
    list.views.push_back(view);
    std::vector<glm::ivec3> colours;
    for (int i = 0; i < kCubes; ++i) {
        const bool mirrored = c.mirrorEveryThird && i % 3 == 0;
        // Channels of 0 and 255 only: the same in linear light and sRGB.
        const glm::ivec3 colour =
            c.tintEach ? glm::ivec3(255, i % 2 * 255, i / 2 % 2 * 255) : glm::ivec3(255, 0, 255);
        list.items.push_back(Item(cube, material.get(), {(float(i) - 5.5f) * 0.45f, 0, 0},
                                  {mirrored ? -0.3f : 0.3f, 0.3f, 0.3f},
                                  glm::vec4(glm::vec3(colour) / 255.0f, 1)));
        colours.push_back(colour);
    }
    GlSurfacePass::Settings settings;
    settings.mergeSmallObjects = c.mergeSmallObjects;
    GlSurfacePass pass(settings);
    drawList.Build(list, meshes);
    ClearWindow();
    pass.Draw(view, drawList, GlLighting{}, list.environment, textures, stats);
    EXPECT_EQ(stats.drawCalls, c.drawCalls);
    EXPECT_EQ(stats.mergedDraws, c.mergedDraws);
    EXPECT_EQ(stats.meshDraws, kCubes);
    for (int i = 0; i < kCubes; ++i) {
        const glm::ivec3 seen = Pixel(OnScreen(view, glm::vec3(list.items[size_t(i)].instance.model[3])));
        EXPECT_TRUE(Near(seen, colours[size_t(i)], 4)) << "cube " << i << " shows " << Str(seen);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grouping, GlSurfacePassBatches,
    ::testing::Values(SurfaceCase{"AlikeShareOneInstancedDraw", 0, false, false, true, 1, 0},
                      SurfaceCase{"MirroredOnesWindApart", 0, false, true, true, 2, 0},
                      SurfaceCase{"SmallRunOfOneColourIsMerged", 8, false, false, false, 1, 12},
                      SurfaceCase{"TintsKeepARunFromMerging", 8, false, false, true, 1, 0},
                      SurfaceCase{"RunShorterThanTheMergeSizeStaysInstanced", 13, false, false, false, 1, 0},
                      SurfaceCase{"TransparentOnesGoOneByOne", 0, true, false, true, 12, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The drawn list leaves out what has nothing to draw, and what lies outside the view is not drawn.
TEST_F(GlPasses, SurfacesOutsideTheViewOrWithoutTrianglesAreNotDrawn) {
    auto material = Flat({1, 1, 1, 1});
    auto empty = std::make_shared<Mesh>();
    const glm::vec4 red(1, 0, 0, 1);
    list.items.push_back(Item(Primitives::Cube(), material.get(), {0, 0, 0}, glm::vec3(1), red));
    list.items.push_back(
        Item(Primitives::Cube(), material.get(), {0, 0, -20}, glm::vec3(1), red));  // behind the eye
    list.items.push_back(Item(empty, material.get(), {0, 0, 0}, glm::vec3(1), red));
    drawList.Build(list, meshes);
    EXPECT_EQ(drawList.items.size(), 2u);
    GlSurfacePass pass(GlSurfacePass::Settings{});
    ClearWindow();
    pass.Draw(View(), drawList, GlLighting{}, list.environment, textures, stats);
    EXPECT_EQ(stats.meshDraws, 1);
    EXPECT_TRUE(Near(Pixel({kWidth / 2, kHeight / 2}), {255, 0, 0})) << Str(Pixel({kWidth / 2, kHeight / 2}));
}

// A view draws only the layers its camera takes: a mesh and a particle on a left-out layer are not
// drawn, the same ones on a taken layer are.
TEST_F(GlPasses, AViewLeavesOutTheMeshesAndParticlesOfLayersItsCameraDoesNotDraw) {
    constexpr uint32_t kTaken = 1u << 0, kLeftOut = 1u << 8;
    RenderView view = View();
    view.cullingMask = ~kLeftOut;
    list.views.push_back(view);
    auto material = Flat({1, 1, 1, 1});
    list.items.push_back(
        Item(Primitives::Cube(), material.get(), {-1.2f, 0.8f, 0}, glm::vec3(0.6f), {1, 0, 0, 1}));
    list.items.push_back(
        Item(Primitives::Cube(), material.get(), {1.2f, 0.8f, 0}, glm::vec3(0.6f), {1, 0, 0, 1}));
    list.items[0].layerBit = kTaken;
    list.items[1].layerBit = kLeftOut;
    list.particleSystems.push_back({nullptr, false, {-1.2f, -0.8f, 0}, 0, 1, kTaken});
    list.particleSystems.push_back({nullptr, false, {1.2f, -0.8f, 0}, 1, 1, kLeftOut});
    list.particles.push_back({{-1.2f, -0.8f, 0}, 0.6f, 0, {0, 1, 0, 1}});
    list.particles.push_back({{1.2f, -0.8f, 0}, 0.6f, 0, {0, 1, 0, 1}});
    drawList.Build(list, meshes);
    GlSurfacePass surfaces(GlSurfacePass::Settings{});
    GlParticlePass particles;
    ClearWindow();
    surfaces.Draw(view, drawList, GlLighting{}, list.environment, textures, stats);
    particles.Draw(view, list, sprites, textures, stats);
    EXPECT_EQ(stats.meshDraws, 1);
    EXPECT_EQ(stats.particles, 1);
    const glm::ivec3 mesh = Pixel(OnScreen(view, {-1.2f, 0.8f, 0}));
    const glm::ivec3 dot = Pixel(OnScreen(view, {-1.2f, -0.8f, 0}));
    EXPECT_TRUE(Near(mesh, {255, 0, 0})) << Str(mesh);
    EXPECT_GT(dot.y, 150) << Str(dot);
    EXPECT_TRUE(Near(Pixel(OnScreen(view, {1.2f, 0.8f, 0})), {0, 0, 0})) << "a mesh of a left-out layer";
    EXPECT_TRUE(Near(Pixel(OnScreen(view, {1.2f, -0.8f, 0})), {0, 0, 0})) << "a particle of a left-out layer";
}

// --- Shadows ------------------------------------------------------------------------------------

struct CasterCase {
    const char* name;
    LightType lightType;
    LightShadows shadows;
    bool transparentCube, unlitCube;
    bool shadowsOn;
    int casters;
    /// The cube is on a layer the main view leaves out.
    bool cubeLeftOut = false;
};

class GlShadowPassCasters : public GlPasses, public ::testing::WithParamInterface<CasterCase> {};

// A lit floor with a cube over it under a light: only a directional light with shadows draws a map,
// and only opaque lit objects of layers the main view draws go into it.
TEST_P(GlShadowPassCasters, MapHoldsTheOpaqueLitCasters) {
    const CasterCase& c = GetParam();
    auto lit = std::make_shared<Material>();
    auto cubeMaterial = std::make_shared<Material>();
    cubeMaterial->transparent = c.transparentCube;
    cubeMaterial->unlit = c.unlitCube;
    list.views.push_back(View({0, 3, -5}));
    list.views[0].cullingMask = ~(1u << 8);
    list.mainView = 0;
    list.items.push_back(Item(Primitives::Plane(), lit.get(), {0, 0, 0}));
    list.items.push_back(Item(Primitives::Cube(), cubeMaterial.get(), {0, 1, 0}, glm::vec3(0.5f)));
    if (c.cubeLeftOut) list.items.back().layerBit = 1u << 8;
    RenderLight sun;
    sun.type = c.lightType;
    sun.rotation = EulerToQuat({90, 0, 0});  // shining straight down
    sun.shadows = c.shadows;
    list.lights.push_back(sun);
    drawList.Build(list, meshes);
    GlShadowPass pass(GlShadowPass::Settings{1024, 15.0f, false, 0});
    std::string error;
    ASSERT_TRUE(pass.Build(error)) << error;
    const GlLighting& lighting = pass.Draw(list, drawList, stats);
    EXPECT_EQ(lighting.shadowsOn, c.shadowsOn);
    EXPECT_EQ(stats.shadowCasterDraws, c.casters);
    if (c.lightType == LightType::Directional) {
        EXPECT_NEAR(lighting.toLight.y, 1.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lights, GlShadowPassCasters,
    ::testing::Values(
        CasterCase{"SoftSun", LightType::Directional, LightShadows::Soft, false, false, true, 2},
        CasterCase{"SunWithoutShadows", LightType::Directional, LightShadows::None, false, false, false, 0},
        CasterCase{"PointLightOnly", LightType::Point, LightShadows::Soft, false, false, false, 0},
        CasterCase{"TransparentCubeCastsNothing", LightType::Directional, LightShadows::Hard, true, false,
                   true, 1},
        CasterCase{"UnlitCubeCastsNothing", LightType::Directional, LightShadows::Hard, false, true, true, 1},
        CasterCase{"CubeOfALeftOutLayerCastsNothing", LightType::Directional, LightShadows::Hard, false,
                   false, true, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Sampled a frame late, each frame's surfaces read the map drawn the frame before, the two maps
// taking turns; a frame without the 3D views starts over with the frame's own map.
TEST_F(GlPasses, LateShadowMapIsTheOneDrawnTheFrameBefore) {
    auto lit = std::make_shared<Material>();
    list.views.push_back(View({0, 3, -5}));
    list.mainView = 0;
    list.items.push_back(Item(Primitives::Cube(), lit.get(), {0, 1, 0}));
    RenderLight sun;
    sun.rotation = EulerToQuat({90, 0, 0});
    sun.shadows = LightShadows::Soft;
    list.lights.push_back(sun);
    drawList.Build(list, meshes);
    GlShadowPass pass(GlShadowPass::Settings{1024, 15.0f, true, 0});
    std::string error;
    ASSERT_TRUE(pass.Build(error)) << error;
    const GlShadowMap* first = pass.Draw(list, drawList, stats).shadowMap;
    const GlShadowMap* second = pass.Draw(list, drawList, stats).shadowMap;
    const GlShadowMap* third = pass.Draw(list, drawList, stats).shadowMap;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first) << "the second frame samples the first frame's map";
    EXPECT_NE(third, second) << "the maps take turns";
    pass.Skip();
    EXPECT_EQ(pass.Draw(list, drawList, stats).shadowMap, first) << "after a skipped frame, its own map";
}

// --- Particles ----------------------------------------------------------------------------------

// Particles face the view at their world places; one behind the eye and one of no size are left out.
TEST_F(GlPasses, ParticlesInFrontOfTheViewAreDrawnAsDots) {
    const RenderView view = View();
    list.views.push_back(view);
    list.particleSystems.push_back({nullptr, false, {0, 0, 0}, 0, 3});
    list.particles.push_back({{-1, 0, 0}, 1.0f, 0, {0, 1, 0, 1}});
    list.particles.push_back({{0, 0, -6}, 1.0f, 0, {1, 0, 0, 1}});  // behind the eye
    list.particles.push_back({{1, 0, 0}, 0.0f, 0, {1, 0, 0, 1}});
    GlParticlePass pass;
    ClearWindow();
    pass.Draw(view, list, sprites, textures, stats);
    EXPECT_EQ(stats.particleSystems, 1);
    EXPECT_EQ(stats.particles, 1);
    const glm::ivec3 centre = Pixel(OnScreen(view, {-1, 0, 0}));
    EXPECT_GT(centre.y, 150) << Str(centre);
    EXPECT_LT(centre.x, 10) << Str(centre);
    EXPECT_TRUE(Near(Pixel(OnScreen(view, {1, 0, 0})), {0, 0, 0})) << "a particle of no size";
}

// --- UI -----------------------------------------------------------------------------------------

/// Appends a flat rectangle of one colour to the list's UI (one batch of its own).
void AddRect(RenderList& list, glm::vec2 lo, glm::vec2 hi, Color32 colour, RenderUiTarget target) {
    UiDrawList& ui = list.ui;
    const uint32_t base = uint32_t(ui.vertices.size());
    ui.vertices.push_back({{lo.x, lo.y, 0}, colour, {0, 0}});
    ui.vertices.push_back({{hi.x, lo.y, 0}, colour, {1, 0}});
    ui.vertices.push_back({{hi.x, hi.y, 0}, colour, {1, 1}});
    ui.vertices.push_back({{lo.x, hi.y, 0}, colour, {0, 1}});
    UiDrawBatch b;
    b.firstIndex = uint32_t(ui.indices.size());
    b.indexCount = 6;
    b.clipRect = {0, 0, kWidth, kHeight};
    ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ui.batches.push_back(b);
    list.uiTargets.push_back(target);
}

// The overlay draws only its own batches, and not those an overlay over the whole screen hides.
/// Every mip level of a GL texture, level 0 first, as RGBA bytes.
std::vector<std::vector<uint8_t>> TextureLevels(GLuint id, int width, int height, int levels) {
    std::vector<std::vector<uint8_t>> out;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int i = 0; i < levels; ++i, width = MipHalf(width), height = MipHalf(height)) {
        out.emplace_back(size_t(width) * size_t(height) * 4);
        glGetTexImage(GL_TEXTURE_2D, i, GL_RGBA, GL_UNSIGNED_BYTE, out.back().data());
    }
    return out;
}

TEST_F(GlPasses, AMarkedRectangleRefreshesOnlyItselfWithEveryLevelAsAWholeUploadWouldMakeIt) {
    constexpr int w = 37, h = 24;  // an odd width: footprints of three texels below it
    const int levels = MipLevelCount(w, h);
    std::mt19937 random(3);
    auto atlas = std::make_shared<Texture>();
    atlas->Resize(w, h);
    atlas->changesInParts = true;
    for (uint8_t& b : atlas->pixels) b = uint8_t(random());
    const GLuint id = textures.Get(atlas.get(), 0);
    ASSERT_NE(id, 0u);
    const uint64_t whole = textures.uploadCount();

    // Two glyph-sized writes between frames, as the glyph atlas makes them.
    for (const TexelRect& r : {TexelRect{3, 2, 9, 11}, TexelRect{30, 15, 37, 24}}) {
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                atlas->pixels[(size_t(y) * w + size_t(x)) * 4 + 3] = uint8_t(random());
        atlas->MarkChanged(r);
    }
    EXPECT_EQ(textures.Get(atlas.get(), 0), id);
    EXPECT_EQ(textures.uploadCount(), whole) << "the rectangles alone are sent";
    EXPECT_EQ(textures.partialUploadCount(), 1u);

    auto fresh = std::make_shared<Texture>(*atlas);
    fresh->changesInParts = false;
    const GLuint freshId = textures.Get(fresh.get(), 0);
    const auto got = TextureLevels(id, w, h, levels), want = TextureLevels(freshId, w, h, levels);
    for (int i = 0; i < levels; ++i) EXPECT_EQ(got[size_t(i)], want[size_t(i)]) << "mip level " << i;

    // A version moved by hand is a change of unknown extent: the whole image goes again.
    ++atlas->version;
    textures.Get(atlas.get(), 0);
    EXPECT_EQ(textures.uploadCount(), whole + 2);
    EXPECT_EQ(textures.partialUploadCount(), 1u);

    // Marks on a texture the cache keeps no levels for are sent whole.
    fresh->MarkChanged({0, 0, 4, 4});
    textures.Get(fresh.get(), 0);
    EXPECT_EQ(textures.uploadCount(), whole + 3);
    EXPECT_EQ(textures.partialUploadCount(), 1u);
}

TEST_F(GlPasses, OverlayDrawsItsBatchesFromTheFirstVisibleOne) {
    list.views.push_back(View());
    AddRect(list, {0, 0}, {40, 40}, {255, 0, 0, 255}, {});
    AddRect(list, {100, 100}, {140, 140}, {0, 0, 255, 255}, {0, 10.0f});  // a camera canvas's
    AddRect(list, {200, 0}, {240, 40}, {0, 255, 0, 255}, {});
    GlUiPass pass;
    pass.Upload(list);
    ClearWindow();
    pass.Draw(list, -1, kWidth, kHeight, 1.0f, sprites, textures, stats);
    EXPECT_EQ(stats.uiBatches, 2);
    EXPECT_TRUE(Near(Pixel({20, 20}), {255, 0, 0})) << Str(Pixel({20, 20}));
    EXPECT_TRUE(Near(Pixel({120, 120}), {0, 0, 0})) << "the camera canvas waits for its view";
    EXPECT_TRUE(Near(Pixel({220, 20}), {0, 255, 0})) << Str(Pixel({220, 20}));

    list.ui.coversScreen = true;
    list.ui.firstVisibleBatch = 2;
    stats = {};
    ClearWindow();
    pass.Draw(list, -1, kWidth, kHeight, 1.0f, sprites, textures, stats);
    EXPECT_EQ(stats.uiBatches, 1);
    EXPECT_TRUE(Near(Pixel({20, 20}), {0, 0, 0})) << "hidden behind the covering overlay";
}

// --- The whole renderer on a list made by hand --------------------------------------------------

struct BudgetCase {
    const char* name;
    int pixelBudget;
    float scale;
};

class GlRendererOnAList : public GlPasses, public ::testing::WithParamInterface<BudgetCase> {};

// The views' clear, a surface and the overlay land in the window whether the views are drawn at
// its size or smaller and stretched.
TEST_P(GlRendererOnAList, ViewSurfaceAndOverlayReachTheWindow) {
    const BudgetCase& c = GetParam();
    GlRenderer::Settings rs;
    rs.scenePixelBudget = c.pixelBudget;
    std::string error;
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(rs, error);
    ASSERT_TRUE(renderer) << error;
    auto material = Flat({1, 1, 1, 1});
    RenderView view = View();
    view.backgroundColor = {0, 0, 1, 1};
    list.views.push_back(view);
    list.items.push_back(Item(Primitives::Cube(), material.get(), {0, 0, 0}, glm::vec3(1), {1, 1, 0, 1}));
    AddRect(list, {0, 0}, {30, 30}, {255, 0, 0, 255}, {});
    renderer->Render(list);
    EXPECT_FLOAT_EQ(renderer->sceneScale(), c.scale);
    EXPECT_EQ(renderer->stats().cameras, 1);
    EXPECT_TRUE(Near(Pixel({kWidth / 2, kHeight / 2}), {255, 255, 0}))
        << Str(Pixel({kWidth / 2, kHeight / 2}));
    EXPECT_TRUE(Near(Pixel({kWidth - 10, kHeight - 10}), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel({10, 10}), {255, 0, 0})) << Str(Pixel({10, 10}));
    window->Swap();
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlRendererOnAList,
                         ::testing::Values(BudgetCase{"WindowSize", 0, 1.0f},
                                           BudgetCase{"QuarterOfThePixels", kWidth* kHeight / 4, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
