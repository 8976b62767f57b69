/*
 * Checks that Camera's conversions between pixels and world points agree with each other, with its
 * matrices and with its rays, in perspective and orthographic views. Each test builds a
 * CameraFixture, sets a screen size and then makes cameras, because the expected numbers depend on
 * that size. A last test covers which camera counts as the main one and the order in which cameras
 * are listed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct CameraFixture : testsupport::WorldFixture {
    // These initialisers run before the test body sets its own size, so the destructor can put
    // back the size that the test found.
    int savedW = Screen::width(), savedH = Screen::height();
    ~CameraFixture() { Screen::SetSize(savedW, savedH); }

    Camera* MakeCamera(const std::string& name, Vec3 position = Vec3(0), Vec3 euler = Vec3(0)) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(position);
        o->transform()->SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

struct ScreenCase {
    int width, height;
    bool orthographic;
};

class CameraRoundTrip : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraRoundTrip, ScreenToWorldAndBackAtSeveralDepths) {
    CameraFixture f;
    const ScreenCase c = GetParam();
    Screen::SetSize(c.width, c.height);
    Camera* cam = f.MakeCamera("Main Camera", Vec3(1, 7, -4), Vec3(35, 20, 5));
    cam->orthographic = c.orthographic;
    for (float depth : {0.5f, 3.0f, 42.0f}) {
        // A corner, the centre and points on the right and top edges, so that an error in the
        // offset, the scale or one axis shows.
        for (Vec2 px : {Vec2(0, 0), Vec2(c.width * 0.5f, c.height * 0.5f), Vec2(c.width, c.height * 0.25f),
                        Vec2(c.width * 0.1f, c.height)}) {
            const Vec3 world = cam->ScreenToWorldPoint(Vec3(px, depth));
            // The depth is measured along the view direction, not along the ray to the pixel.
            EXPECT_NEAR(glm::dot(world - cam->transform()->position(), cam->transform()->forward()), depth,
                        1e-3f);
            // The result is in pixels, up to 1920 here, so it gets a wider tolerance than world
            // units do.
            ExpectNear(cam->WorldToScreenPoint(world), Vec3(px, depth), 2e-2f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraRoundTrip,
                         ::testing::Values(ScreenCase{1080, 1920, false}, ScreenCase{1920, 1080, false},
                                           ScreenCase{640, 640, false}, ScreenCase{1080, 1920, true}));

TEST(Camera, PixelsMapLowerLeftOriginOntoTheLeftHandedWorld) {
    CameraFixture f;
    Screen::SetSize(200, 100);
    Camera* cam = f.MakeCamera("Main Camera");
    cam->fieldOfView = 90;  // half-height at depth d is d
    ExpectNear(cam->ScreenToWorldPoint({100, 50, 4}), {0, 0, 4});
    // The aspect is 200 / 100 = 2, so at depth 1 the half-height is 1 and the half-width 2, which
    // puts the corner pixel at (2, 1).
    ExpectNear(cam->ScreenToWorldPoint({200, 100, 1}), {2, 1, 1});  // upper right: +X right, +Y up
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 1}), {-2, -1, 1});
    // A point behind the camera reports a negative depth.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0);
}

TEST(Camera, OrthographicSizeIsHalfTheViewHeightAtEveryDepth) {
    CameraFixture f;
    Screen::SetSize(100, 100);
    Camera* cam = f.MakeCamera("Main Camera");
    cam->orthographic = true;
    cam->orthographicSize = 3;
    // A square screen has aspect 1, so the half-width equals the half-height of 3; the next line
    // repeats this at depth 50 to show that depth doesn't scale it.
    ExpectNear(cam->ScreenToWorldPoint({100, 100, 1}), {3, 3, 1});
    ExpectNear(cam->ScreenToWorldPoint({100, 100, 50}), {3, 3, 50});
}

TEST(Camera, ViewportRectLimitsTheCameraToItsPartOfTheScreen) {
    CameraFixture f;
    Screen::SetSize(400, 200);
    Camera* cam = f.MakeCamera("Main Camera");
    cam->rect = Vec4(0.5f, 0, 0.5f, 1);  // right half: 200 x 200
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    // The camera's part starts at pixel 200 and is 200 wide, so its centre is at x = 200 + 100 =
    // 300, still counted from the whole screen's edge.
    ExpectNear(cam->ScreenToWorldPoint({300, 100, 5}), {0, 0, 5});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {300, 100, 5});
}

TEST(Camera, MatricesAgreeWithTheScreenMapping) {
    CameraFixture f;
    Screen::SetSize(1080, 1920);
    Camera* cam = f.MakeCamera("Main Camera", Vec3(2, 3, -5), Vec3(10, -30, 0));
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 50;
    const glm::mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    // The first and last depths equal the near and far planes, so the checks below can expect the
    // ends of the clip range, -1 and 1.
    for (Vec3 screen : {Vec3(100, 1700, 0.5f), Vec3(540, 960, 10), Vec3(900, 200, 50)}) {
        const Vec4 clip = vp * Vec4(cam->ScreenToWorldPoint(screen), 1);
        const Vec3 ndc = Vec3(clip) / clip.w;
        // Pixels 0 to 1080 map onto -1 to 1: x = 100 gives 100 / 1080 * 2 - 1, about -0.815.
        EXPECT_NEAR(ndc.x, screen.x / 1080 * 2 - 1, 1e-3f);
        EXPECT_NEAR(ndc.y, screen.y / 1920 * 2 - 1, 1e-3f);
        if (screen.z == 0.5f) EXPECT_NEAR(ndc.z, -1, 1e-3f);
        if (screen.z == 50) EXPECT_NEAR(ndc.z, 1, 1e-3f);
    }
}

TEST(Camera, RayStartsOnTheNearPlaneAndPassesThroughThePixel) {
    CameraFixture f;
    Screen::SetSize(800, 600);
    Camera* cam = f.MakeCamera("Main Camera", Vec3(0, 2, 0), Vec3(20, 0, 0));
    const Vec3 screen(123, 456, 0);
    const Ray ray = cam->ScreenPointToRay(screen);
    EXPECT_NEAR(glm::dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                cam->nearClipPlane, 1e-4f);
    // A second point under the same pixel but farther away; the line from the ray's origin to it
    // must run along the ray.
    const Vec3 target = cam->ScreenToWorldPoint({screen.x, screen.y, 20});
    ExpectNear(glm::normalize(target - ray.origin), ray.direction, 1e-4f);
}

TEST(Camera, MainPrefersTheObjectNamedMainCameraThenTheFirstActiveOne) {
    CameraFixture f;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = f.MakeCamera("Overlay");
    // If depth decided, this camera would win with -10; the name must count first.
    other->depth = -10;
    Camera* named = f.MakeCamera("Main Camera");
    EXPECT_EQ(Camera::main(), named);
    // A disabled component and, further down, an inactive object each take the named camera out of
    // the choice, so the other one is returned.
    named->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    named->SetEnabled(true);
    named->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), other);
    Destroy(other->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    named->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), named);

    std::vector<Camera*> all;
    Camera* late = f.MakeCamera("Late");
    late->depth = -5;
    Camera::allCameras(all);
    // The destroyed "Overlay" camera is no longer listed, which leaves two.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], late);  // lower depth draws first
    EXPECT_EQ(all[1], named);
}

}  // namespace
