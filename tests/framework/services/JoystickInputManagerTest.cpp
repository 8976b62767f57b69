/*
 * Feeds pointer events into an on-screen joystick and checks the direction, the force and the knob
 * position that come out. Events are injected first and take effect when a frame runs; in that
 * frame the joystick updates its drawing and reports through three callbacks, which the fixture
 * records as text in call order. Screen size and pointer state are global, so the fixture sets
 * them up and puts them back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "framework/services/JoystickInputManager.h"
#include "support/TestSupport.h"

using eng::Input;
using eng::Vec3;
using fw::JoystickInputManager;

namespace {

// A 1080x1920 screen, a canvas with the dialog layer (for the canvas conversion), and a joystick
// with the default radius drawing its base and knob.
class JoystickTest : public ::testing::Test {
  protected:
    testsupport::WorldFixture w;
    // Member initialisers run before the constructor body, so these hold the size from before
    // SetSize changes it, ready for the destructor to restore.
    int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    JoystickInputManager* stick = nullptr;
    eng::RectTransform* base = nullptr;
    eng::RectTransform* knob = nullptr;
    std::vector<std::string> calls;

    JoystickTest() {
        eng::Screen::SetSize(1080, 1920);
        Input::Reset();
        const eng::Json scene = eng::Json::parse(R"({"objects": [
          {"name": "UI", "rect": {}, "components": [{"type": "Canvas"},
             {"type": "CommonUI", "canvasPosReference": "UI/Ref"}], "children": [
            {"name": "Ref", "rect": {}},
            {"name": "Base", "active": false, "rect": {"sizeDelta": [400, 400]}, "children": [
              {"name": "Knob", "rect": {"sizeDelta": [160, 160]}}]}]},
          {"name": "Stick", "components": [{"type": "JoystickInputManager", "showUI": true,
             "baseUI": "UI/Base", "joystickUI": "UI/Base/Knob"}]}]})");
        std::string error;
        // This is a non-fatal check because gtest's fatal assertions can't be used in a
        // constructor.
        EXPECT_TRUE(eng::SceneLoader::AddObjects(scene, "stick.json", error)) << error;
        stick = w.world.Find("Stick")->GetComponent<JoystickInputManager>();
        base = w.world.Find("UI")->transform()->Find("Base")->gameObject()->rectTransform();
        knob = base->Find("Knob")->gameObject()->rectTransform();
        // The three handlers write to one list, so a test can check the order of the callbacks as
        // well as their values.
        stick->ChangeDirectionAction += [this](Vec3 d) { calls.push_back("direction " + Text(d)); };
        stick->ChangeForceAction += [this](float f) { calls.push_back("force " + std::to_string(f)); };
        stick->ChangeValueAction += [this](Vec3 v) { calls.push_back("value " + Text(v)); };
    }
    ~JoystickTest() override {
        Input::Reset();
        eng::Screen::SetSize(savedW, savedH);
    }
    // std::to_string prints six decimals, so recorded values are compared after rounding. A
    // negative zero would print with a minus sign and fail to match a plain zero.
    static std::string Text(Vec3 v) {
        return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
    }
    void Frame() {
        // The list is emptied first, so afterwards it holds the calls of this frame alone.
        calls.clear();
        w.Frames(1);
    }
};

TEST_F(JoystickTest, TouchTravelIsAFifthOfTheScreenWidth) {
    // 1080 / 5 = 216 pixels of travel give full force; the expected values in the other tests
    // build on this radius.
    EXPECT_FLOAT_EQ(stick->FixedRadius(), 216.0f);
}

TEST_F(JoystickTest, TheOffsetFromWhereTheTouchBeganGivesDirectionForceAndKnob) {
    struct Step {
        const char* what;
        glm::vec2 finger;
        Vec3 direction;
        float force;
        glm::vec2 knob;
    };
    // Force is the distance from the start divided by 216 and capped at 1, so 108 px gives 0.5.
    // The knob moves by force times 200, half the base's width of 400. For the far touch the
    // offset is (-300, -300), about 424 px long: the force is capped at 1 and the knob stops at
    // 200 * -0.7071 = -141.42 on both axes. With no offset the direction is zero, not an undefined
    // unit vector.
    const Step steps[] = {
        {"pressed, not moved", {500, 500}, {0, 0, 0}, 0, {0, 0}},
        {"108 px right", {608, 500}, {1, 0, 0}, 0.5f, {100, 0}},
        {"216 px up", {500, 716}, {0, 1, 0}, 1, {0, 200}},
        {"far down-left: clamped", {200, 200}, {-0.7071068f, -0.7071068f, 0}, 1, {-141.42136f, -141.42136f}},
        {"back at the centre", {500, 500}, {0, 0, 0}, 0, {0, 0}},
    };
    Input::InjectPointerDown(steps[0].finger);
    for (const Step& s : steps) {
        Input::InjectPointerMove(s.finger);
        Frame();
        EXPECT_NEAR(stick->Force(), s.force, 1e-5f) << s.what;
        EXPECT_NEAR(glm::distance(stick->Direction(), s.direction), 0, 1e-5f) << s.what;
        EXPECT_NEAR(glm::distance(knob->anchoredPosition, s.knob), 0, 1e-3f) << s.what;
        EXPECT_TRUE(base->gameObject()->activeSelf()) << s.what;
        // The base sits under where the touch began, in canvas units from the canvas centre.
        EXPECT_NEAR(glm::distance(base->anchoredPosition, glm::vec2(-40, -460)), 0, 1e-3f) << s.what;
        ASSERT_EQ(calls.size(), 3u) << s.what;
        EXPECT_EQ(calls[0], "direction " + Text(s.direction)) << s.what;
        EXPECT_EQ(calls[1], "force " + std::to_string(s.force)) << s.what;
        EXPECT_EQ(calls[2], "value " + Text(s.direction * s.force)) << s.what;
    }
}

TEST_F(JoystickTest, WithoutATouchTheCallbacksReportZeroEveryFrameAndTheBaseHides) {
    // The press and a move of 200 px both arrive before the first frame, yet that frame still
    // reports no force.
    Input::InjectPointerDown({100, 100});
    Input::InjectPointerMove({300, 100});
    Frame();
    EXPECT_FLOAT_EQ(stick->Force(), 0.0f);  // the centre is where the pointer went down this frame
    Input::InjectPointerMove({400, 100});
    Frame();
    // Measured from x = 300, the finger has moved 100 px, and 100 / 216 is about 0.46, just above
    // the bound.
    EXPECT_GT(stick->Force(), 0.4f);
    Input::InjectPointerUp({400, 100});
    // Two frames are run because zeros must be reported on each frame without a touch, not just
    // once on release.
    for (int frame = 0; frame < 2; ++frame) {
        Frame();
        EXPECT_EQ(calls,
                  (std::vector<std::string>{"direction " + Text(Vec3(0)), "force " + std::to_string(0.0f),
                                            "value " + Text(Vec3(0))}));
        EXPECT_FALSE(base->gameObject()->activeSelf());
    }
}

TEST_F(JoystickTest, ResetTouchCenterRecentresUnderTheFinger) {
    Input::InjectPointerDown({100, 100});
    // This frame lets the joystick take the press at x = 100 as its centre before the finger moves
    // on.
    Frame();
    Input::InjectPointerMove({200, 100});
    Frame();
    stick->ResetTouchCenter();
    Input::InjectPointerMove({254, 100});
    Frame();
    // The centre is now x = 200, so 54 / 216 = 0.25. From the old centre it would be 154 / 216,
    // about 0.71.
    EXPECT_NEAR(stick->Force(), 0.25f, 1e-5f);
}

}  // namespace
