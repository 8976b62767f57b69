/*
 * Runs an animator on a three-object hierarchy and reads the arm's position to tell which state is
 * playing. ClipDir writes the clips to disk once, ControllerText joins their paths into a
 * controller, and AnimatorFixture gives that to a worker in its own world. Tests then set triggers
 * or states, step frames and compare names and positions. The frame counts rest on a step of a
 * sixtieth of a second. The last two tests cover loading a controller from a scene and rejecting
 * malformed ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Asset.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "support/TestSupport.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Clips move the arm to a height that names the state: idle 1, dance 5; attack sweeps x from 0 to 1
// over half a second and then hands back to idle.
const fs::path& ClipDir() {
    // A static local is filled on first use and then kept, so the files are written once per
    // process; the process id keeps parallel runs apart.
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("dalgona_animator_" + std::to_string(::getpid()));
        fs::create_directories(d);
        std::ofstream(d / "idle.clip.json") << R"({"length": 1, "loop": true, "tracks": [
            {"path": "Spine/ArmR", "property": "position", "keys": [[0, 0, 1, 0], [1, 0, 1, 0]]}]})";
        std::ofstream(d / "dance.clip.json") << R"({"length": 1, "loop": true, "tracks": [
            {"path": "Spine/ArmR", "property": "position", "keys": [[0, 0, 5, 0], [1, 0, 5, 0]]},
            {"path": "Spine", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}]})";
        std::ofstream(d / "attack.clip.json") << R"({"length": 0.5, "tracks": [
            {"path": "Spine/ArmR", "property": "position", "keys": [[0, 0, 0, 0], [0.5, 1, 0, 0]]}]})";
        return d;
    }();
    return dir;
}

std::string Clip(const char* name) {
    return (ClipDir() / name).string();
}

// Gives null and fills error when the controller is rejected; the text itself has to be valid
// JSON.
std::shared_ptr<AnimatorController> ParseController(const std::string& text, std::string& error) {
    return AnimatorController::FromJson(Json::parse(text), "test.controller.json", error);
}

// Dance has no "from", so its trigger isn't tied to one state, and it fades in over half a second.
// Attack is entered from Idle and leaves on an exitTime of 1, the full length of its clip, without
// a trigger.
std::string ControllerText() {
    return R"({"defaultState": "Idle", "states": [
        {"name": "Idle", "clip": ")" +
           Clip("idle.clip.json") + R"("},
        {"name": "Dance", "clip": ")" +
           Clip("dance.clip.json") + R"("},
        {"name": "Attack", "clip": ")" +
           Clip("attack.clip.json") + R"(", "speed": 1}],
      "transitions": [
        {"to": "Dance", "trigger": "Dance", "duration": 0.5},
        {"from": "Idle", "to": "Attack", "trigger": "Attack"},
        {"from": "Attack", "to": "Idle", "exitTime": 1}]})";
}

// Members are built in this order: world, content root, parents before children, then the
// animator. The names give the path Spine/ArmR that the clips use, relative to the animator's
// object.
struct AnimatorFixture : testsupport::WorldFixture {
    testsupport::ContentRootScope content{ClipDir().string()};
    GameObject* root = GameObject::Create("Worker");
    GameObject* spine = GameObject::Create("Spine", root->transform());
    GameObject* arm = GameObject::Create("ArmR", spine->transform());
    Animator* animator = root->AddComponent<Animator>();

    AnimatorFixture() {
        std::string error;
        animator->controller = ParseController(ControllerText(), error);
        // ASSERT can't be used in a constructor, since it needs a void function to return from, so
        // a failed parse is only reported here.
        EXPECT_NE(animator->controller, nullptr) << error;
    }
    Vec3 Arm() const { return arm->transform()->localPosition(); }
};

TEST(Animator, PlaysTheDefaultStateOnTheNamedTransforms) {
    AnimatorFixture f;
    f.Frames(1);
    EXPECT_EQ(f.animator->GetCurrentStateName(), "Idle");
    // Both idle keys hold the same value, so the comparison can be exact at any clip time.
    EXPECT_EQ(f.Arm(), Vec3(0, 1, 0));
}

TEST(Animator, TriggerCrossfadesIntoItsStateAndIsUsedUp) {
    AnimatorFixture f;
    f.Frames(1);
    f.animator->SetTrigger("Dance");
    EXPECT_TRUE(f.animator->IsTriggerSet("Dance"));
    f.Frames(15);  // a quarter second into the half-second fade
    EXPECT_TRUE(f.animator->IsInTransition());
    EXPECT_EQ(f.animator->GetNextStateName(), "Dance");
    EXPECT_FALSE(f.animator->IsTriggerSet("Dance"));
    // Halfway through the fade y is halfway from 1 to 5. One frame moves it by about 0.13, so the
    // tolerance allows for one frame's difference in timing.
    EXPECT_NEAR(f.Arm().y, 3.0f, 0.2f);
    // 31 frames make about 0.52 seconds, just past the fade.
    f.Frames(16);
    EXPECT_FALSE(f.animator->IsInTransition());
    EXPECT_EQ(f.animator->GetCurrentStateName(), "Dance");
    EXPECT_EQ(f.Arm(), Vec3(0, 5, 0));
}

TEST(Animator, TransitionFromAGivenStateWaitsForThatState) {
    AnimatorFixture f;
    f.animator->Play("Dance");
    f.Frames(1);
    f.animator->SetTrigger("Attack");  // only leads out of Idle
    f.Frames(5);
    EXPECT_EQ(f.animator->GetCurrentStateName(), "Dance");
    // A trigger that no transition can use yet stays set until it is used or reset.
    EXPECT_TRUE(f.animator->IsTriggerSet("Attack"));
    f.animator->ResetTrigger("Attack");
    EXPECT_FALSE(f.animator->IsTriggerSet("Attack"));
}

TEST(Animator, NonLoopingStateReturnsThroughItsExitTimeTransition) {
    AnimatorFixture f;
    f.Frames(1);
    f.animator->SetTrigger("Attack");
    f.Frames(16);  // about a quarter second in
    EXPECT_EQ(f.animator->GetCurrentStateName(), "Attack");
    // The arm's x grows by 2 a second, so 16 frames give about 0.53, within the tolerance.
    EXPECT_NEAR(f.Arm().x, 0.5f, 0.05f);
    // 36 frames are 0.6 seconds, past the clip's 0.5, so the exit has been taken.
    f.Frames(20);
    EXPECT_EQ(f.animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(f.Arm(), Vec3(0, 1, 0));
}

TEST(Animator, ReactivationRestartsFromTheDefaultStateWithTriggersCleared) {
    AnimatorFixture f;
    f.animator->Play("Dance");
    f.Frames(2);
    f.animator->SetTrigger("Attack");
    f.root->SetActive(false);
    f.root->SetActive(true);
    // Checked before a frame runs: the switch itself resets the state and triggers, and the next
    // frame writes the pose.
    EXPECT_EQ(f.animator->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(f.animator->IsTriggerSet("Attack"));
    f.Frames(1);
    EXPECT_EQ(f.Arm(), Vec3(0, 1, 0));
}

TEST(Animator, DisabledAnimatorLeavesThePoseAlone) {
    AnimatorFixture f;
    f.Frames(1);
    f.animator->SetEnabled(false);
    // Moved after the animator is off; the stage's World relies on the same rule when it applies
    // the player's pose during the flight.
    f.arm->transform()->SetLocalPosition({7, 7, 7});
    f.Frames(3);
    EXPECT_EQ(f.Arm(), Vec3(7, 7, 7));
}

TEST(Animator, UnknownNamesAndPathsAreLoggedNotFatal) {
    AnimatorFixture f;
    LogCapture log;
    f.animator->SetTrigger("Fly");
    f.animator->Play("Swim");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "trigger was not found. (Fly)"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "state was not found. (Swim)"));
    // Takes the arm along with it, so f.Arm() must not be called from here on; only the state name
    // and the log are checked.
    Destroy(f.spine);
    f.Frames(1);
    f.root->SetActive(false);
    f.root->SetActive(true);  // binds again without the arm
    f.Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "track path was not found"));
    EXPECT_EQ(f.animator->GetCurrentStateName(), "Idle");
}

TEST(Animator, ControllerLoadsFromASceneFieldPath) {
    testsupport::WorldFixture w;
    const testsupport::ContentRootScope content(ClipDir().string());
    const fs::path file = ClipDir() / "worker.controller.json";
    std::ofstream(file) << "// comments are allowed\n" << ControllerText();
    const Json scene = {{"objects", Json::array({{{"name", "Actor"},
                                                  {"components", Json::array({{{"type", "Animator"},
                                                                               {"controller", file.string()},
                                                                               {"speed", 2}}})}}})}};
    std::string error;
    ASSERT_TRUE(SceneLoader::AddObjects(scene, "actor", error)) << error;
    auto* a = w.world.Find("Actor")->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->controller, nullptr);
    EXPECT_EQ(a->controller->states.size(), 3u);
    // Listed in the order of the transitions; the exitTime one has no trigger and adds none.
    EXPECT_EQ(a->controller->triggers, (std::vector<std::string>{"Dance", "Attack"}));
    EXPECT_FLOAT_EQ(a->speed, 2.0f);
}

TEST(AnimatorController, MalformedControllersAreReportedWithTheirPlace) {
    struct Case {
        std::string text;
        const char* expected;
    };
    const std::string idle = Clip("idle.clip.json");
    // A repeated name is blamed on its second use, states[1]. An exitTime needs a "from" state,
    // while a trigger may do without one, as Dance does in ControllerText.
    const Case cases[] = {
        {R"({"states": []})", "states: expected a non-empty array"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: state 'A' is listed twice"},
        {R"({"states": [{"name": "A", "clip": "/nowhere/x.clip.json"}]})", "states[0].clip"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state named 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Q", "to": "A", "trigger": "T"}]})",
         "transitions[0].from"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "needs a trigger or an exitTime"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "exitTime": 1}]})",
         "needs a \"from\" state"},
        {R"({"states": [{"name": "A"}], "layers": 2})", "test.controller.json: layers: unknown key"},
        {R"({"states": [{"name": "A", "sped": 2}]})", "states[0].sped: unknown key"},
        {R"({"states": ["A"]})", "states[0]: expected an object"},
        {R"({"states": [{"clip": null}]})", "states[0].name: expected a non-empty string"},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", "states[0].speed: expected a number"},
        {R"({"states": [{"name": "A", "loop": 1}]})", "states[0].loop: expected a boolean"},
        {R"({"states": [{"name": "A"}], "transitions": [{"trigger": "T"}]})",
         "transitions[0].to: expected the name"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "trigger": ""}]})",
         "transitions[0].trigger: expected a trigger name"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": -1}]})",
         "transitions[0].exitTime: expected a normalized time, at least 0"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "trigger": "T", "duration": -2}]})",
         "transitions[0].duration: expected seconds, at least 0"},
        {R"({"states": [{"name": "A"}], "transitions": {}})", "transitions: expected an array"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an earlier message can't satisfy a later check.
        std::string error;
        EXPECT_EQ(ParseController(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
    }
}

}  // namespace
