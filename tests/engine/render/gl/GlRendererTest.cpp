#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "GlTestSupport.h"
#include "engine/FrameProfile.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"

using namespace eng;
using gltest::Near;
using gltest::Str;

namespace {

int Brightness(glm::ivec3 c) {
    return c.x + c.y + c.z;
}

// --- Where things land -------------------------------------------------------------------------

struct ProjectionCase {
    const char* name;
    glm::vec3 cubePosition;
};

class GlRendererProjection : public gltest::GlWorld, public ::testing::WithParamInterface<ProjectionCase> {};

// Off-centre cases catch a mirrored or flipped projection: the renderer must agree with the camera's
// own WorldToScreenPoint about where a world point appears.
TEST_P(GlRendererProjection, UnlitCubeLandsWhereTheCameraProjectsIt) {
    const ProjectionCase& c = GetParam();
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1});
    MakeMesh("Cube", Primitives::Cube(), MakeMaterial({1.0f, 0.2f, 0.0f, 1}, true), c.cubePosition);
    Draw();
    const glm::vec3 onCube = camera->WorldToScreenPoint(c.cubePosition);
    const glm::vec3 above = camera->WorldToScreenPoint(c.cubePosition + glm::vec3(0, 1.0f, 0));
    const glm::vec3 right = camera->WorldToScreenPoint(c.cubePosition + glm::vec3(0.9f, 0, 0));
    EXPECT_TRUE(Near(Pixel(onCube), {255, 51, 0})) << Str(Pixel(onCube));
    EXPECT_TRUE(Near(Pixel(above), {26, 26, 26})) << Str(Pixel(above));
    EXPECT_TRUE(Near(Pixel(right), {26, 26, 26})) << Str(Pixel(right));
}

INSTANTIATE_TEST_SUITE_P(Positions, GlRendererProjection,
                         ::testing::Values(ProjectionCase{"Centre", {0, 0, 0}},
                                           ProjectionCase{"LeftAndUp", {-1.2f, 0.8f, 0}},
                                           ProjectionCase{"RightDownAndFar", {1.5f, -0.9f, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Cameras -----------------------------------------------------------------------------------

struct CameraCase {
    const char* name;
    float secondDepth;
    CameraClearFlags secondClear;
    glm::ivec3 expectedRight;
};

class GlRendererCameras : public gltest::GlWorld, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(GlRendererCameras, LaterCamerasPaintTheirOwnRect) {
    const CameraCase& c = GetParam();
    Camera* first = MakeCamera({0, 0, -5}, {0, 0, 0}, {1, 0, 0, 1});
    first->depth = 0;
    Camera* second = MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 1, 0, 1});
    second->gameObject()->name = "Right Camera";
    second->depth = c.secondDepth;
    second->clearFlags = c.secondClear;
    second->rect = {0.5f, 0, 0.5f, 1};
    Draw();
    const glm::vec2 left(kWidth * 0.25f, kHeight * 0.5f), right(kWidth * 0.75f, kHeight * 0.5f);
    EXPECT_TRUE(Near(Pixel(left), {255, 0, 0})) << Str(Pixel(left));
    EXPECT_TRUE(Near(Pixel(right), c.expectedRight)) << Str(Pixel(right));
}

INSTANTIATE_TEST_SUITE_P(
    Order, GlRendererCameras,
    ::testing::Values(CameraCase{"DeeperCameraPaintsOver", 1, CameraClearFlags::SolidColor, {0, 255, 0}},
                      CameraCase{
                          "ShallowerCameraIsPaintedOver", -1, CameraClearFlags::SolidColor, {255, 0, 0}},
                      CameraCase{"DepthOnlyClearKeepsTheColour", 1, CameraClearFlags::Depth, {255, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Light, shadow and blending ------------------------------------------------------------------

using GlRendererShading = gltest::GlWorld;

TEST_F(GlRendererShading, FaceTowardsTheLightIsBrighterThanTheFaceAway) {
    MakeCamera({0, 0, -3}, {0, 0, 0});
    // Light travelling towards +X: the cube's -X face (on the left after a 45 degree turn) faces it.
    MakeSun({0, 90, 0});
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    GameObject* cube = MakeMesh("Cube", Primitives::Cube(), MakeMaterial({1, 1, 1, 1}, false), {0, 0, 0});
    cube->transform()->SetEulerAngles({0, 45, 0});
    Draw();
    const glm::vec2 centre(kWidth * 0.5f, kHeight * 0.5f);
    const glm::ivec3 lit = Pixel(centre + glm::vec2(-25, 0)), unlit = Pixel(centre + glm::vec2(25, 0));
    EXPECT_GT(Brightness(lit), Brightness(unlit) + 150) << Str(lit) << " vs " << Str(unlit);
    EXPECT_GT(Brightness(unlit), 30) << "ambient light reaches the face turned away";
}

struct ShadowCase {
    const char* name;
    LightShadows shadows;
    bool expectDarker;
    int softLookups = 4;
    bool oneFrameLate = false;
};

class GlRendererShadows : public gltest::GlWorld, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(GlRendererShadows, FloatingCubeShadowsTheFloorBelowIt) {
    const ShadowCase& c = GetParam();
    GlRenderer::Settings rs;
    rs.shadowMapSize = 1024;
    rs.softShadowLookups = c.softLookups;
    rs.shadowMapOneFrameLate = c.oneFrameLate;
    ASSERT_NO_FATAL_FAILURE(UseRenderer(rs));
    // Low enough that the cube does not hide the floor right below it.
    Camera* camera = MakeCamera({0, 3, -6}, {glm::degrees(std::atan(0.5f)), 0, 0});
    MakeSun({90, 0, 0}, c.shadows);  // straight down
    MakeMesh("Floor", Primitives::Plane(), MakeMaterial({0.8f, 0.8f, 0.8f, 1}, false), {0, 0, 0});
    MakeMesh("Cube", Primitives::Cube(), MakeMaterial({0.8f, 0.8f, 0.8f, 1}, false), {0, 1, 0});
    Draw();
    const glm::ivec3 below = Pixel(camera->WorldToScreenPoint({0, 0, 0}));
    const glm::ivec3 open = Pixel(camera->WorldToScreenPoint({2, 0, 0}));
    if (c.expectDarker)
        EXPECT_LT(Brightness(below) * 2, Brightness(open)) << Str(below) << " vs " << Str(open);
    else
        EXPECT_TRUE(Near(below, open, 4)) << Str(below) << " vs " << Str(open);
}

INSTANTIATE_TEST_SUITE_P(Modes, GlRendererShadows,
                         ::testing::Values(ShadowCase{"Soft", LightShadows::Soft, true},
                                           ShadowCase{"SoftTwoLookups", LightShadows::Soft, true, 2},
                                           // The first frame has no earlier map to sample.
                                           ShadowCase{"SoftOneFrameLate", LightShadows::Soft, true, 4, true},
                                           ShadowCase{"Hard", LightShadows::Hard, true},
                                           ShadowCase{"None", LightShadows::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cube a metre over a floor under a sun straight above, seen from the front: Shaded tells whether
// a point of the floor lies in the cube's shadow.
class GlRendererMovingShadow : public gltest::GlWorld {
  protected:
    void MakeCubeOverFloor() {
        camera = MakeCamera({0, 3, -6}, {glm::degrees(std::atan(0.5f)), 0, 0});
        MakeSun({90, 0, 0}, LightShadows::Soft);
        MakeMesh("Floor", Primitives::Plane(), MakeMaterial({0.8f, 0.8f, 0.8f, 1}, false), {0, 0, 0});
        cube = MakeMesh("Cube", Primitives::Cube(), MakeMaterial({0.8f, 0.8f, 0.8f, 1}, false), {0, 1, 0});
    }
    bool Shaded(glm::vec3 floorPoint) {
        const glm::ivec3 at = Pixel(camera->WorldToScreenPoint(floorPoint));
        const glm::ivec3 open = Pixel(camera->WorldToScreenPoint({-2, 0, 0}));
        return Brightness(at) * 2 < Brightness(open);
    }

    Camera* camera = nullptr;
    GameObject* cube = nullptr;
};

// Sampled a frame late, the shadow is the one the caster threw a frame ago, placed with that frame's
// light-space matrix even though the camera (which the map is fitted to) has moved since.
TEST_F(GlRendererMovingShadow, LateShadowMapTrailsAMovedCasterByOneFrame) {
    GlRenderer::Settings rs;
    rs.shadowMapSize = 1024;
    rs.shadowMapOneFrameLate = true;
    ASSERT_NO_FATAL_FAILURE(UseRenderer(rs));
    MakeCubeOverFloor();
    Draw();
    EXPECT_TRUE(Shaded({0, 0, 0}));
    EXPECT_FALSE(Shaded({2, 0, 0}));

    cube->transform()->SetPosition({2, 1, 0});
    camera->transform()->SetPosition({1, 3, -6});
    Draw();
    EXPECT_TRUE(Shaded({0, 0, 0})) << "the frame samples the map drawn before the cube moved";
    EXPECT_FALSE(Shaded({2, 0, 0}));

    Draw();
    EXPECT_FALSE(Shaded({0, 0, 0}));
    EXPECT_TRUE(Shaded({2, 0, 0})) << "one frame on, the shadow has caught up";
}

// With the software rasteriser's settings but the map drawn this frame (a hardware driver's way), a
// caster that moved throws its shadow where it is now, not where it was a frame ago.
TEST_F(GlRendererMovingShadow, ThisFramesMapShadowsAMovedCasterInTheSameFrame) {
    GlRenderer::Settings rs = GlRenderer::Settings::For(true);
    rs.scenePixelBudget = 0;
    rs.flushTriangles = 0;
    rs.shadowMapOneFrameLate = false;
    ASSERT_NO_FATAL_FAILURE(UseRenderer(rs));
    MakeCubeOverFloor();
    Draw();
    cube->transform()->SetPosition({2, 1, 0});
    Draw();
    EXPECT_FALSE(Shaded({0, 0, 0})) << "the shadow stayed where the cube was a frame ago";
    EXPECT_TRUE(Shaded({2, 0, 0}));
}

// The map covers where the casters are, not the whole of a view that is mostly open floor, so a small
// caster gets fine texels; a caster moving a little does not change their size.
TEST_F(GlRendererShading, ShadowMapNarrowsToTheCastersAndKeepsItsSizeAsOneMoves) {
    GlRenderer::Settings rs;
    rs.shadowMapSize = 512;
    ASSERT_NO_FATAL_FAILURE(UseRenderer(rs));
    Camera* camera = MakeCamera({0, 8, -8}, {45, 0, 0});
    MakeSun({90, 0, 0}, LightShadows::Hard);
    GameObject* floor =
        MakeMesh("Floor", Primitives::Plane(), MakeMaterial({0.8f, 0.8f, 0.8f, 1}, false), {0, 0, 0});
    floor->GetComponent<MeshRenderer>()->castShadows = false;
    GameObject* cube =
        MakeMesh("Cube", Primitives::Cube(), MakeMaterial({0.8f, 0.8f, 0.8f, 1}, false), {0, 0.5f, 0});
    cube->transform()->SetLocalScale(glm::vec3(0.4f));
    Draw();
    // The ortho projection's x scale is one over the map's half width.
    const float half = 1.0f / renderer->lightViewProjection()[0][0];
    EXPECT_GT(half, 0.2f) << "the cube sticks out of the map";
    EXPECT_LT(half, 0.3f) << "the map spreads over the open floor";
    const glm::ivec3 below = Pixel(camera->WorldToScreenPoint({0, 0, 0}));
    const glm::ivec3 open = Pixel(camera->WorldToScreenPoint({1.5f, 0, 0}));
    EXPECT_LT(Brightness(below) * 2, Brightness(open)) << Str(below) << " vs " << Str(open);
    EXPECT_TRUE(Near(open, Pixel(camera->WorldToScreenPoint({-1.5f, 0, 0})), 4))
        << "the floor outside the map is shaded";

    cube->transform()->SetPosition({0.01f, 0.5f, 0});
    Draw();
    EXPECT_EQ(1.0f / renderer->lightViewProjection()[0][0], half) << "the texel size changed";
}

TEST_F(GlRendererShading, TransparentSurfaceBlendsOverWhatIsBehind) {
    MakeCamera({0, 0, -3}, {0, 0, 0}, {0, 1, 0, 1});
    MakeMesh("Glass", Primitives::Cube(), MakeMaterial({1, 0, 0, 0.5f}, true, true), {0, 0, 0});
    Draw();
    const glm::ivec3 c = Pixel({kWidth * 0.5f, kHeight * 0.5f});
    EXPECT_TRUE(Near(c, {128, 128, 0}, 4)) << Str(c);
}

struct VertexColourCase {
    const char* name;
    bool vertexColors;
    glm::ivec3 expected;
};

class GlRendererVertexColours : public gltest::GlWorld,
                                public ::testing::WithParamInterface<VertexColourCase> {};

TEST_P(GlRendererVertexColours, MultiplyTheMaterialOnlyWhenItAsks) {
    const VertexColourCase& c = GetParam();
    MakeCamera({0, 0, -3}, {0, 0, 0});
    auto mesh = Primitives::Cube();
    mesh->colors.assign(mesh->positions.size(), glm::vec4(0.2f, 1.0f, 0.6f, 1.0f));
    auto material = MakeMaterial({1, 0.5f, 1, 1}, true);
    material->vertexColors = c.vertexColors;
    MakeMesh("Cube", mesh, material, {0, 0, 0});
    Draw();
    const glm::ivec3 centre = Pixel({kWidth * 0.5f, kHeight * 0.5f});
    EXPECT_TRUE(Near(centre, c.expected, 4)) << Str(centre);
}

// Colours multiply as display values would: 0.2 x 1 and 1 x 0.5 and 0.6 x 1 of full scale.
INSTANTIATE_TEST_SUITE_P(Materials, GlRendererVertexColours,
                         ::testing::Values(VertexColourCase{"Used", true, {51, 128, 153}},
                                           VertexColourCase{"Ignored", false, {255, 128, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlRendererShading, TextureRowsRunDownFromVZero) {
    MakeCamera({0, 0, -2}, {0, 0, 0});
    // A quad facing the camera with uv (0, 0) at its top-left, the way glTF models store them.
    auto quad = std::make_shared<Mesh>();
    quad->positions = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}};
    quad->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    auto texture = std::make_shared<Texture>();
    texture->Resize(1, 2);
    texture->filter = false;
    texture->pixels = {255, 0, 0, 255, 0, 0, 255, 255};  // top row red, bottom row blue
    ++texture->version;
    auto material = MakeMaterial({1, 1, 1, 1}, true);
    material->texture = texture;
    MakeMesh("Quad", quad, material, {0, 0, 0});
    Draw();
    const glm::ivec3 top = Pixel({kWidth * 0.5f, kHeight * 0.5f + 30}),
                     bottom = Pixel({kWidth * 0.5f, kHeight * 0.5f - 30});
    EXPECT_TRUE(Near(top, {255, 0, 0})) << Str(top);
    EXPECT_TRUE(Near(bottom, {0, 0, 255})) << Str(bottom);
}

// An image loaded from a file decodes on a worker thread; the frame that first draws it must show
// it, not the fallback white of a texture whose pixels have not arrived.
TEST_F(GlRendererShading, ImageStillDecodingIsShownByTheFirstFrameThatDrawsIt) {
    MakeCamera({0, 0, -2}, {0, 0, 0});
    auto quad = std::make_shared<Mesh>();
    quad->positions = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}};
    quad->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    // Large enough that its decode is still running when the frame starts.
    constexpr int kSide = 1024;
    std::vector<uint8_t> rgb(size_t(kSide) * kSide * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i + 2] = 255;  // blue
    const std::string path =
        (std::filesystem::temp_directory_path() / ("dalgona_decoding_" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(stbi_write_png(path.c_str(), kSide, kSide, 3, rgb.data(), kSide * 3));
    std::string error;
    auto texture = Texture::LoadAsset(path, error);
    std::filesystem::remove(path);
    ASSERT_NE(texture, nullptr) << error;
    auto material = MakeMaterial({1, 1, 1, 1}, true);
    material->texture = texture;
    MakeMesh("Quad", quad, material, {0, 0, 0});
    Draw();
    EXPECT_FALSE(texture->Decoding());
    const glm::ivec3 centre = Pixel({kWidth * 0.5f, kHeight * 0.5f});
    EXPECT_TRUE(Near(centre, {0, 0, 255})) << Str(centre);
}

struct ParticleCase {
    const char* name;
    bool additive;
    glm::ivec3 expectedCentre;
};

class GlRendererParticles : public gltest::GlWorld, public ::testing::WithParamInterface<ParticleCase> {};

TEST_P(GlRendererParticles, ParticleIsAColouredDotFacingTheCamera) {
    const ParticleCase& c = GetParam();
    // Looking from the side: a quad that did not turn to the camera would be seen edge-on.
    Camera* camera = MakeCamera({-3, 0, 0}, {0, 90, 0}, {64.0f / 255, 64.0f / 255, 64.0f / 255, 1});
    GameObject* o = GameObject::Create("Sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0;
    ps->main.startLifetime = 100;
    ps->main.startSize = 1;
    ps->main.startColor = {1, 0.5f, 0, 1};
    ps->shape.shapeType = ParticleShapeType::Sphere;
    ps->shape.radius = 0;
    ps->additive = c.additive;
    ps->Emit(1);
    Draw();
    const glm::ivec3 centre = Pixel(camera->WorldToScreenPoint({0, 0, 0}));
    const glm::ivec3 outside = Pixel(camera->WorldToScreenPoint({0, 0.8f, 0}));
    EXPECT_TRUE(Near(centre, c.expectedCentre, 4)) << Str(centre);
    EXPECT_TRUE(Near(outside, {64, 64, 64}, 2)) << Str(outside);
    EXPECT_EQ(renderer->stats().particles, 1);
}

INSTANTIATE_TEST_SUITE_P(Blending, GlRendererParticles,
                         ::testing::Values(ParticleCase{"Alpha", false, {255, 128, 0}},
                                           ParticleCase{"Additive", true, {255, 192, 64}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- UI over the scene ---------------------------------------------------------------------------

struct UiCase {
    const char* name;
    float alpha;
    glm::ivec3 expected;
};

class GlRendererUi : public gltest::GlWorld, public ::testing::WithParamInterface<UiCase> {};

TEST_P(GlRendererUi, ImageDrawsOverTheScene) {
    const UiCase& c = GetParam();
    Camera* camera = MakeCamera({0, 0, -2}, {0, 0, 0});
    MakeMesh("Cube", Primitives::Cube(), MakeMaterial({1, 0, 0, 1}, true), {0, 0, 0});
    GameObject* root = GameObject::Create("Canvas", nullptr, true);
    root->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", root->transform(), true);
    panel->rectTransform()->sizeDelta = {40, 40};
    auto* image = panel->AddComponent<Image>();
    image->color = {0, 0, 1, c.alpha};
    Draw();
    const glm::vec2 centre = glm::vec2(camera->WorldToScreenPoint({0, 0, -0.5f}));
    const glm::ivec3 underImage = Pixel(centre), besideImage = Pixel(centre + glm::vec2(40, 0));
    EXPECT_TRUE(Near(underImage, c.expected, 4)) << Str(underImage);
    EXPECT_TRUE(Near(besideImage, {255, 0, 0})) << "the cube shows around the image: " << Str(besideImage);
    EXPECT_EQ(renderer->stats().uiBatches, 1);
}

INSTANTIATE_TEST_SUITE_P(Alpha, GlRendererUi,
                         ::testing::Values(UiCase{"Opaque", 1, {0, 0, 255}},
                                           UiCase{"Half", 0.5f, {128, 0, 128}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlaneCase {
    const char* name;
    float planeDistance;
    glm::ivec3 expected;
};

class GlRendererCameraCanvas : public gltest::GlWorld, public ::testing::WithParamInterface<PlaneCase> {};

// A camera canvas lies on a plane in the scene: geometry in front of the plane covers it.
TEST_P(GlRendererCameraCanvas, SceneInFrontOfThePlaneCoversTheUi) {
    const PlaneCase& c = GetParam();
    Camera* camera = MakeCamera({0, 0, -2}, {0, 0, 0});
    MakeMesh("Cube", Primitives::Cube(), MakeMaterial({1, 0, 0, 1}, true), {0, 0, 0});
    GameObject* root = GameObject::Create("Canvas", nullptr, true);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera->gameObject();
    canvas->planeDistance = c.planeDistance;
    GameObject* panel = GameObject::Create("Panel", root->transform(), true);
    panel->rectTransform()->sizeDelta = {40, 40};
    panel->AddComponent<Image>()->color = {0, 0, 1, 1};
    Draw();
    const glm::ivec3 centre = Pixel({kWidth * 0.5f, kHeight * 0.5f});
    EXPECT_TRUE(Near(centre, c.expected)) << Str(centre);
}

// The cube's front face is 1.5 units from the camera.
INSTANTIATE_TEST_SUITE_P(Planes, GlRendererCameraCanvas,
                         ::testing::Values(PlaneCase{"PlaneBeforeTheCube", 1.0f, {0, 0, 255}},
                                           PlaneCase{"PlaneBehindTheCube", 3.0f, {255, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A scene drawn smaller than the window -----------------------------------------------------

using GlRendererPixelBudget = gltest::GlWorld;

// With a pixel budget of a quarter of the window the scene is drawn at half size and stretched: the
// cube must still land where the camera projects it, while overlay UI stays drawn at full size (its
// edge sharp to the pixel) and a camera canvas keeps its place on the scaled scene.
TEST_F(GlRendererPixelBudget, ScaledSceneKeepsItsPlacesAndTheOverlayStaysSharp) {
    eng::GlRenderer::Settings rs;
    rs.shadowMapSize = 1024;
    rs.scenePixelBudget = kWidth * kHeight / 4;
    std::string error;
    renderer = eng::GlRenderer::Create(rs, error);
    ASSERT_TRUE(renderer) << error;

    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1});
    const glm::vec3 cubeAt(1.2f, 0.6f, 0);
    MakeMesh("Cube", Primitives::Cube(), MakeMaterial({1.0f, 0.2f, 0.0f, 1}, true), cubeAt);
    GameObject* overlay = GameObject::Create("Overlay", nullptr, true);
    overlay->AddComponent<Canvas>();
    GameObject* bar = GameObject::Create("Bar", overlay->transform(), true);
    bar->rectTransform()->sizeDelta = {30, 30};  // edges on odd pixels: mid-way between scaled ones
    bar->rectTransform()->anchoredPosition = {-80, -40};
    bar->AddComponent<Image>()->color = {0, 0, 1, 1};
    Draw();
    EXPECT_FLOAT_EQ(renderer->sceneScale(), 0.5f);

    const glm::vec3 onCube = camera->WorldToScreenPoint(cubeAt);
    EXPECT_TRUE(Near(Pixel(onCube), {255, 51, 0})) << Str(Pixel(onCube));
    EXPECT_TRUE(Near(Pixel(camera->WorldToScreenPoint(cubeAt + glm::vec3(0, 1.0f, 0))), {26, 26, 26}));

    // The bar spans 30 pixels centred on (80, 80) from the lower left: pixels 65 to 94.
    const float inside = kWidth * 0.5f - 80 - 15 + 0.5f, outside = inside - 1;
    const float y = kHeight * 0.5f - 40;
    EXPECT_TRUE(Near(Pixel({inside, y}), {0, 0, 255})) << Str(Pixel({inside, y}));
    EXPECT_TRUE(Near(Pixel({outside, y}), {26, 26, 26})) << Str(Pixel({outside, y}));
}

// --- An overlay over the whole screen -----------------------------------------------------------

using GlRendererCoveredScene = gltest::GlWorld;

// Behind an opaque full-screen overlay the scene is not drawn, except in the second covered frame in
// a row (the driver's warm-up while nothing of the scene shows); what shows is the overlay either way,
// and the scene is back the frame the overlay goes.
TEST_F(GlRendererCoveredScene, SkippedWhileHiddenBesidesOneWarmUpFrame) {
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1});
    MakeSun({50, 30, 0}, LightShadows::Soft);
    MakeMesh("Cube", Primitives::Cube(), MakeMaterial({1.0f, 0.2f, 0.0f, 1}, true), {0, 0, 0});
    GameObject* overlay = GameObject::Create("Overlay", nullptr, true);
    overlay->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", overlay->transform(), true);
    panel->rectTransform()->anchorMin = {0, 0};
    panel->rectTransform()->anchorMax = {1, 1};
    panel->rectTransform()->sizeDelta = {0, 0};
    panel->AddComponent<Image>()->color = {0, 0, 1, 1};
    const glm::vec3 onCube = camera->WorldToScreenPoint({0, 0, 0});
    struct Expected {
        bool skipped;
        glm::ivec3 colour;
    };
    for (const Expected& e :
         {Expected{true, {0, 0, 255}}, Expected{false, {0, 0, 255}}, Expected{true, {0, 0, 255}}}) {
        ASSERT_NO_FATAL_FAILURE(Draw());
        EXPECT_EQ(renderer->stats().sceneSkipped, e.skipped);
        EXPECT_EQ(renderer->stats().meshDraws, e.skipped ? 0 : 1);
        EXPECT_TRUE(Near(Pixel(onCube), e.colour)) << Str(Pixel(onCube));
    }
    panel->GetComponent<Image>()->color.w = 0.0f;
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_FALSE(renderer->stats().sceneSkipped);
    EXPECT_TRUE(Near(Pixel(onCube), {255, 51, 0})) << Str(Pixel(onCube));
}

// --- Many objects of one mesh and material ------------------------------------------------------

using GlRendererInstances = gltest::GlWorld;

// Many cubes sharing a mesh and a material, each with its own tint and place, some mirrored, all at
// one depth (so the sort groups them): every cube must show its own colour where the camera projects
// it, whatever per-object state the draws before it left behind.
TEST_F(GlRendererInstances, EveryObjectKeepsItsPlaceAndTint) {
    constexpr int kColumns = 15, kRows = 12;
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    auto mesh = Primitives::Cube();
    auto material = MakeMaterial({1, 1, 1, 1}, true);
    struct Placed {
        glm::vec3 position;
        glm::ivec3 colour;
    };
    std::vector<Placed> cubes;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const glm::vec3 position((float(column) - 7.0f) * 0.4f, (float(row) - 5.5f) * 0.38f, 0);
            const glm::ivec3 colour(column * 17, row * 21, (column + row) % 2 ? 255 : 60);
            const bool mirrored = (row * kColumns + column) % 7 == 0;
            GameObject* o = MakeMesh("Cube", mesh, material, position, {mirrored ? -0.2f : 0.2f, 0.2f, 0.2f});
            o->GetComponent<MeshRenderer>()->tint = glm::vec4(glm::vec3(colour) / 255.0f, 1);
            cubes.push_back({position, colour});
        }
    Draw();
    int wrong = 0;
    for (const Placed& c : cubes) {
        const glm::ivec3 seen = Pixel(camera->WorldToScreenPoint(c.position));
        if (!Near(seen, c.colour, 4) && ++wrong <= 5)
            ADD_FAILURE() << "cube at (" << c.position.x << ", " << c.position.y << ") shows " << Str(seen)
                          << ", tinted " << Str(c.colour);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(renderer->stats().meshDraws, kColumns * kRows);
}

// Many small lit cubes of one material and tint, turned every which way, scaled unevenly and some
// mirrored, over a floor: drawn merged into one vertex buffer, every pixel must come out as drawn one
// instance each (place, winding and the light on each face, which needs the normals turned with
// the objects and the uneven scale undone).
TEST_F(GlRendererInstances, MergedSmallObjectsLookAsDrawnOneByOne) {
    MakeCamera({0, 2.5f, -5}, {25, 0, 0});
    MakeSun({50, 30, 0}, LightShadows::Soft);
    auto mesh = Primitives::Cube();
    auto material = MakeMaterial({0.9f, 0.6f, 0.3f, 1}, false);
    MakeMesh("Floor", Primitives::Plane(), MakeMaterial({0.7f, 0.7f, 0.7f, 1}, false), {0, 0, 0});
    constexpr int kCubes = 60;
    for (int i = 0; i < kCubes; ++i) {
        const glm::vec3 position((float(i % 10) - 4.5f) * 0.55f, 0.3f + 0.25f * float(i / 10 % 2),
                                 (float(i / 10) - 2.5f) * 0.6f);
        const bool mirrored = i % 5 == 0;
        GameObject* o = MakeMesh("Cube", mesh, material, position,
                                 {mirrored ? -0.2f : 0.2f, 0.12f + 0.02f * float(i % 4), 0.25f});
        o->transform()->SetEulerAngles({float(i * 37 % 90), float(i * 53 % 360), float(i * 11 % 45)});
    }
    auto drawWith = [&](int mergeSmallObjects, std::vector<uint8_t>& image) {
        GlRenderer::Settings rs;
        rs.shadowMapSize = 1024;
        rs.mergeSmallObjects = mergeSmallObjects;
        ASSERT_NO_FATAL_FAILURE(UseRenderer(rs));
        ASSERT_NO_FATAL_FAILURE(Draw());
        image = frame;
    };
    std::vector<uint8_t> oneByOne, merged;
    ASSERT_NO_FATAL_FAILURE(drawWith(0, oneByOne));
    EXPECT_EQ(renderer->stats().mergedDraws, 0);
    ASSERT_NO_FATAL_FAILURE(drawWith(2, merged));
    EXPECT_EQ(renderer->stats().mergedDraws, kCubes);
    EXPECT_EQ(renderer->stats().meshDraws, kCubes + 1);
    ASSERT_EQ(merged.size(), oneByOne.size());
    int differing = 0;
    for (size_t i = 0; i < merged.size(); i += 3) {
        const glm::ivec3 a(merged[i], merged[i + 1], merged[i + 2]),
            b(oneByOne[i], oneByOne[i + 1], oneByOne[i + 2]);
        if (!Near(a, b, 6)) ++differing;
    }
    // Transformed here or by the vertex shader, a few edge pixels may round the other way.
    EXPECT_LT(differing, int(merged.size() / 3 / 500)) << differing << " pixels differ";
}

// Resting merged objects are not sent again each frame; once one of them moves, the next frame
// draws it at its new place and not at the old one.
TEST_F(GlRendererInstances, MergedObjectsAreSentAgainOnlyWhenTheyChange) {
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    auto mesh = Primitives::Cube();
    auto material = MakeMaterial({0.2f, 0.9f, 0.3f, 1}, true);
    std::vector<GameObject*> cubes;
    for (int i = 0; i < 8; ++i)
        cubes.push_back(MakeMesh("Cube", mesh, material, {(float(i) - 3.5f) * 0.5f, 0, 0}, glm::vec3(0.2f)));
    GlRenderer::Settings rs;
    rs.shadowMapSize = 0;
    rs.mergeSmallObjects = 2;
    ASSERT_NO_FATAL_FAILURE(UseRenderer(rs));
    ASSERT_NO_FATAL_FAILURE(Draw());
    ASSERT_EQ(renderer->stats().mergedDraws, 8);

    FrameProfile profile;
    auto storesOfAFrame = [&] {
        profile.Attach();
        Draw();
        const int stores = profile.EndFrame().events[size_t(FrameEvent::BufferStores)];
        profile.Detach();
        return stores;
    };
    const int resting = storesOfAFrame();
    const glm::vec3 from = cubes[0]->transform()->position(), to = from + glm::vec3(0, 1.2f, 0);
    cubes[0]->transform()->SetPosition(to);
    const int moved = storesOfAFrame();
    EXPECT_EQ(moved - resting, 2) << "a new vertex and index store for the merged run, and only then";
    EXPECT_TRUE(Near(Pixel(camera->WorldToScreenPoint(to)), {51, 230, 77}))
        << Str(Pixel(camera->WorldToScreenPoint(to)));
    EXPECT_TRUE(Near(Pixel(camera->WorldToScreenPoint(from)), {0, 0, 0}))
        << "the old place shows " << Str(Pixel(camera->WorldToScreenPoint(from)));
}

// --- GPU copies follow their assets -------------------------------------------------------------

using GlRendererCaches = gltest::GlWorld;

TEST_F(GlRendererCaches, MeshCopyIsReusedRefreshedAndFreed) {
    MakeCamera({0, 0, -3}, {0, 0, 0});
    auto mesh = Primitives::Cube();
    GameObject* o = MakeMesh("Cube", mesh, MakeMaterial({1, 1, 1, 1}, true), {0, 0, 0});
    Draw();
    const uint64_t first = renderer->meshCache().uploadCount();
    EXPECT_EQ(renderer->meshCache().size(), 1u);
    Draw(3);
    EXPECT_EQ(renderer->meshCache().uploadCount(), first) << "an unchanged mesh is not uploaded again";
    // Shrink the cube in place: the new data must reach the screen.
    for (Vec3& p : mesh->positions) p *= 0.2f;
    ++mesh->version;
    Draw();
    EXPECT_EQ(renderer->meshCache().uploadCount(), first + 1);
    EXPECT_TRUE(Near(Pixel({kWidth * 0.5f + 25, kHeight * 0.5f}), {0, 0, 0}))
        << "the old, larger cube is gone";
    Destroy(o);
    mesh.reset();
    Draw(2);
    EXPECT_EQ(renderer->meshCache().size(), 0u) << "the copy of a dead mesh is freed";
}

TEST_F(GlRendererCaches, TextureCopyIsRefreshedOnVersionAndFreedWithTheTexture) {
    MakeCamera({0, 0, -3}, {0, 0, 0});
    GameObject* root = GameObject::Create("Canvas", nullptr, true);
    root->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Picture", root->transform(), true);
    panel->rectTransform()->sizeDelta = {64, 64};
    auto texture = std::make_shared<Texture>();
    texture->Resize(2, 2);
    std::fill(texture->pixels.begin(), texture->pixels.end(), uint8_t(255));
    panel->AddComponent<RawImage>()->texture = texture;
    Draw();
    const size_t held = renderer->textureCache().size();
    EXPECT_TRUE(Near(Pixel({kWidth * 0.5f, kHeight * 0.5f}), {255, 255, 255}));
    for (size_t i = 0; i < texture->pixels.size(); i += 4)
        texture->pixels[i + 1] = texture->pixels[i + 2] = 0;
    ++texture->version;
    Draw();
    EXPECT_TRUE(Near(Pixel({kWidth * 0.5f, kHeight * 0.5f}), {255, 0, 0})) << "the changed pixels are shown";
    Destroy(panel);
    texture.reset();
    Draw(2);
    EXPECT_EQ(renderer->textureCache().size(), held - 1) << "the copy of a dead texture is freed";
}

// A texture drawn at an eighth of its size samples its third mip level; a one-texel checker there is
// an even grey (half the light: 188 in sRGB). Missing or stale levels show as black, white or the old
// colour instead.
TEST_F(GlRendererCaches, MinifiedTextureSamplesItsMipChain) {
    MakeCamera({0, 0, -3}, {0, 0, 0});
    GameObject* root = GameObject::Create("Canvas", nullptr, true);
    root->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Picture", root->transform(), true);
    panel->rectTransform()->sizeDelta = {8, 8};
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture>();
    texture->Resize(kSize, kSize);
    auto paint = [&](glm::ivec3 on) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                uint8_t* p = texture->pixels.data() + size_t(y * kSize + x) * 4;
                const bool lit = (x + y) % 2 == 0;
                p[0] = uint8_t(lit ? on.x : 0), p[1] = uint8_t(lit ? on.y : 0),
                p[2] = uint8_t(lit ? on.z : 0);
                p[3] = 255;
            }
        ++texture->version;
    };
    paint({255, 255, 255});
    texture->filter = false;  // made without a chain first, so turning filtering on must add one
    panel->AddComponent<RawImage>()->texture = texture;
    Draw();
    const glm::vec2 centre{kWidth * 0.5f, kHeight * 0.5f};

    texture->filter = true;
    Draw();
    EXPECT_TRUE(Near(Pixel(centre), {188, 188, 188}, 4)) << "filtering turned on: " << Str(Pixel(centre));

    paint({255, 0, 0});
    Draw();
    EXPECT_TRUE(Near(Pixel(centre), {188, 0, 0}, 4)) << "refreshed in place: " << Str(Pixel(centre));

    texture->Resize(kSize / 2, kSize);
    texture->pixels.assign(texture->pixels.size(), 255);
    ++texture->version;
    Draw();
    EXPECT_TRUE(Near(Pixel(centre), {255, 255, 255}, 4)) << "remade at a new size: " << Str(Pixel(centre));
}

// A round nine-slice button a little wider than its two corners squeezes its middle column (16 texels
// into 2 pixels) but not its rows: drawn at the corners' level of detail, that column continues the
// corners' one-texel stripes; sampled at the level the squeeze alone asks for it shows as a grey seam.
TEST_F(GlRendererCaches, SqueezedNineSliceMiddleKeepsTheCornersDetail) {
    MakeCamera({0, 0, -3}, {0, 0, 0});
    GameObject* root = GameObject::Create("Canvas", nullptr, true);
    root->AddComponent<Canvas>();
    GameObject* button = GameObject::Create("Button", root->transform(), true);
    button->rectTransform()->sizeDelta = {50, 50};
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture>();
    texture->Resize(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = texture->pixels.data() + size_t(y * kSize + x) * 4;
            p[0] = p[1] = p[2] = y % 2 ? 255 : 0;
            p[3] = 255;
        }
    ++texture->version;
    auto sprite = Sprite::FromTexture(texture);
    sprite->border = {24, 24, 24, 24};
    auto* image = button->AddComponent<Image>();
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    Draw();
    const glm::vec2 centre{kWidth * 0.5f, kHeight * 0.5f};
    for (float dy : {-20.0f, -11.0f, 10.0f, 19.0f}) {
        const glm::ivec3 middle = Pixel(centre + glm::vec2(0.5f, dy)),
                         corner = Pixel(centre + glm::vec2(-8, dy));
        EXPECT_TRUE(Near(middle, corner, 8))
            << "row " << dy << ": middle " << Str(middle) << ", corner " << Str(corner);
    }
}

// --- Broken meshes are reported, not drawn, and do not crash -------------------------------------

struct BadMeshCase {
    const char* name;
    void (*spoil)(Mesh&);
    LogLevel level;
    const char* logged;
    bool drawn;
};

class GlRendererBadMeshes : public gltest::GlWorld, public ::testing::WithParamInterface<BadMeshCase> {};

TEST_P(GlRendererBadMeshes, AreReportedOnce) {
    const BadMeshCase& c = GetParam();
    MakeCamera({0, 0, -3}, {0, 0, 0});
    auto mesh = Primitives::Cube();
    mesh->name = "spoilt";
    c.spoil(*mesh);
    MakeMesh("Cube", mesh, MakeMaterial({1, 1, 1, 1}, true), {0, 0, 0});
    LogCapture log;
    Draw(3);
    EXPECT_EQ(log.Count(c.logged), 1u) << "reported once, not every frame";
    EXPECT_TRUE(log.Contains(c.level, "spoilt"));
    const glm::ivec3 centre = Pixel({kWidth * 0.5f, kHeight * 0.5f});
    EXPECT_EQ(Brightness(centre) > 600, c.drawn) << Str(centre);
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, GlRendererBadMeshes,
    ::testing::Values(BadMeshCase{"IndexPastTheVertices", [](Mesh& m) { m.indices[4] = 999; },
                                  LogLevel::Error, "past its", false},
                      BadMeshCase{"PartialTriangle", [](Mesh& m) { m.indices.pop_back(); }, LogLevel::Error,
                                  "not whole triangles", false},
                      BadMeshCase{"TooFewNormals", [](Mesh& m) { m.normals.resize(3); }, LogLevel::Warning,
                                  "normals recomputed", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
