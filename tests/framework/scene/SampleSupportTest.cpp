#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "framework/scene/SurfaceMarker.h"
#include "framework/services/JoystickPusher.h"
#include "support/TestSupport.h"

using eng::Vec3;

namespace {

// A floor (layer 9) and, off to the side with no floor below it, a ramp tilted 20 degrees about z, a ball, a
// joystick pushing the ball, and a probe following the ball that lays a marker on the ground under it.
class SampleSupportTest : public ::testing::Test {
  protected:
    testsupport::WorldFixture w;
    int savedW = eng::Screen::width(), savedH = eng::Screen::height();

    SampleSupportTest() {
        eng::Screen::SetSize(1080, 1920);
        eng::Input::Reset();
        const eng::Json scene = eng::Json::parse(R"({"objects": [
          {"name": "Floor", "layer": 9, "transform": {"position": [0, -0.5, 0], "scale": [20, 1, 20]},
           "components": [{"type": "BoxCollider"}]},
          {"name": "Ramp", "layer": 9, "transform": {"position": [15, 0, 0], "rotation": [0, 0, 20], "scale": [3, 0.2, 3]},
           "components": [{"type": "BoxCollider"}]},
          {"name": "Ball", "layer": 8, "transform": {"position": [1, 0.25, 2], "scale": [0.5, 0.5, 0.5]},
           "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]},
          {"name": "Stick", "components": [{"type": "JoystickInputManager"},
                                            {"type": "JoystickPusher", "joystick": "Stick", "body": "Ball", "force": 8}]},
          {"name": "Probe", "components": [
             {"type": "SurfaceMarker", "follow": "Ball", "raycaster": "Probe", "marker": "Probe/Marker"},
             {"type": "Raycaster", "length": 3, "mask": 512}],
           "children": [{"name": "Marker"}]}]})");
        std::string error;
        EXPECT_TRUE(eng::SceneLoader::AddObjects(scene, "sample.json", error)) << error;
    }
    ~SampleSupportTest() override {
        eng::Input::Reset();
        eng::Screen::SetSize(savedW, savedH);
    }
    eng::Transform* Find(const char* path) { return w.world.Find("Probe")->transform()->Find(path); }
};

TEST_F(SampleSupportTest, TheStickPushesTheBallAlongTheGroundScreenUpIsWorldForward) {
    eng::Input::InjectPointerDown({540, 960});
    w.Frames(1);
    eng::Input::InjectPointerMove({540, 1300});  // straight up the screen, past full force
    w.Seconds(0.5);
    const eng::Rigidbody* ball = w.world.Find("Ball")->GetComponent<eng::Rigidbody>();
    EXPECT_GT(ball->velocity().z, 2.0f);  // 8 m/s^2 for about half a second
    EXPECT_NEAR(ball->velocity().x, 0.0f, 0.05f);
    eng::Input::InjectPointerUp({540, 1300});
    w.Frames(1);
    const float coasting = ball->velocity().z;
    w.Frames(10);
    EXPECT_LE(ball->velocity().z, coasting + 1e-4f);  // released: no more push
}

TEST_F(SampleSupportTest, TheMarkerLiesOnTheGroundUnderTheBallAlongItsNormal) {
    w.Frames(2);
    eng::Transform* marker = Find("Marker");
    ASSERT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_NEAR(marker->position().y, 0.01f, 1e-3f);
    EXPECT_NEAR(glm::distance(marker->up(), Vec3(0, 1, 0)), 0.0f, 1e-4f);

    // Over the ramp the marker tilts with the ramp's surface.
    w.world.Find("Ball")->transform()->SetPosition(Vec3(15, 2, 0));
    w.world.Find("Ball")->GetComponent<eng::Rigidbody>()->isKinematic = true;
    w.Frames(2);
    const Vec3 rampUp(-std::sin(glm::radians(20.0f)), std::cos(glm::radians(20.0f)), 0);
    EXPECT_NEAR(glm::distance(marker->up(), rampUp), 0.0f, 1e-3f);
    EXPECT_EQ(w.world.Find("Probe")->transform()->rotation(), eng::Quat(1, 0, 0, 0));

    // Nothing under the ray: the marker hides.
    w.world.Find("Ball")->transform()->SetPosition(Vec3(50, 5, 0));
    w.Frames(2);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
}

}  // namespace
