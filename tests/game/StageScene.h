#pragma once
// A small game stage built in code for the gameplay suites: flat square candies, a needle with its
// tip, the player's arms, hands and poses, two workers, a pool for the effects and either a fixed
// camera looking straight down at the candy or the chasing camera rig with the five view presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Camera.h"
#include "framework/scene/ObjectManager.h"
#include "game/pricking/Dalgona.h"
#include "game/pricking/Focus.h"
#include "game/pricking/Needle.h"
#include "game/stage/Actor.h"
#include "game/stage/TransformCloner.h"
#include "game/stage/World.h"
#include "support/TestSupport.h"

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm

namespace stagetest {

using eng::Json;
using eng::Vec3;
using Outline = std::vector<Vec3>;  // the path points in the model's space

/// Height of the path points above the candy's origin, as in the generated candy models.
constexpr float kPathY = 0.05f;
/// The candy's world position in every stage (Focus at this point, candy at its origin).
inline const Vec3 kCandyPos{0, 0.5f, 0};
/// The fixed camera's height above the candy.
constexpr float kCameraHeight = 2.0f;

/// Corners of a square of the given half size at the path height, from (-h, -h) first along +x.
inline Outline Square(float half) {
    return {{-half, kPathY, -half}, {half, kPathY, -half}, {half, kPathY, half}, {-half, kPathY, half}};
}

inline Json Xyz(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

/// Registers a candy model template under a content path: shape piece (child 0, with an authored
/// offset the candy must keep), left and right pieces (children 1 and 2, authored away from the
/// origin, which the candy puts back at it), each a flat builtin cube, and "Path" with a point per
/// outline corner.
inline std::shared_ptr<eng::TemplateAsset> PutCandyTemplate(const std::string& path, const Outline& outline) {
    auto piece = [](const char* name, const Vec3& pos, const Vec3& scale) {
        return Json{{"name", name},
                    {"transform", {{"position", Xyz(pos)}, {"scale", Xyz(scale)}}},
                    {"components", Json::array({{{"type", "MeshFilter"}, {"mesh", "builtin/cube"}}})}};
    };
    Json points = Json::array();
    for (size_t i = 0; i < outline.size(); ++i)
        points.push_back({{"name", "P" + std::to_string(i)},
                          {"transform", {{"position", Xyz(outline[i])}}}});
    Json data = {{"name", "Candy" + std::to_string(outline.size())},
                 {"transform", {{"position", Json::array({3, 3, 3})}, {"rotation", Json::array({0, 30, 0})}}},
                 {"children", Json::array({piece("ShapePiece", {0, 0.02f, 0.01f}, {0.3f, 0.04f, 0.3f}),
                                           piece("LeftPiece", {-0.3f, 0.02f, 0}, {0.2f, 0.04f, 0.6f}),
                                           piece("RightPiece", {0.3f, 0.02f, 0}, {0.2f, 0.04f, 0.6f}),
                                           {{"name", "Path"},
                                            {"components", Json::array({{{"type", "DalgonaPath"}}})},
                                            {"children", points}}})}};
    auto asset = eng::TemplateAsset::FromData(data, path);
    eng::Assets::Put(path, asset);
    return asset;
}

/// An animator controller whose default state is "Idle", with a state per trigger the actors use.
inline void PutActorController(const std::string& path) {
    Json data = {{"defaultState", "Idle"},
                 {"states", Json::array({{{"name", "Idle"}, {"loop", true}},
                                         {{"name", "Dance"}, {"loop", true}},
                                         {{"name", "Attack"}},
                                         {{"name", "Death"}}})},
                 {"transitions", Json::array({{{"to", "Dance"}, {"trigger", "Dance"}},
                                              {{"to", "Attack"}, {"trigger", "Attack"}},
                                              {{"to", "Death"}, {"trigger", "Death"}}})}};
    std::string error;
    auto controller = eng::AnimatorController::FromJson(data, path, error);
    ASSERT_NE(controller, nullptr) << error;
    eng::Assets::Put(path, controller);
}

/// The local positions of the player's body hierarchy in depth-first order: Body, LeftArm, LeftHand,
/// RightArm, RightHand, Grab.
inline std::vector<Vec3> IdlePose() {
    return {{0, 0, 0}, {-0.5f, 0.6f, 0.4f}, {0, 0, -0.1f}, {0.5f, 0.6f, 0.4f}, {0, 0, -0.1f}, {0, 0.05f, 0}};
}
inline std::vector<Vec3> HandReadyPose() {
    auto p = IdlePose();
    p[3] = {0.35f, 0.75f, 0.3f};
    return p;
}
inline std::vector<Vec3> FocusPose() {
    auto p = IdlePose();
    p[0] = {0, -0.1f, 0};
    p[1] = {-0.45f, 0.55f, 0.35f};
    return p;
}

inline Json Cloner(const std::string& name, const std::string& target, const std::vector<Vec3>& pose) {
    Json positions = Json::array(), rotations = Json::array();
    for (const Vec3& p : pose) {
        positions.push_back(Xyz(p));
        rotations.push_back(Json::array({0, 0, 0}));
    }
    return {{"name", name},
            {"components", Json::array({{{"type", "TransformCloner"},
                                         {"targetRoot", target},
                                         {"positions", positions},
                                         {"rotations", rotations}}})}};
}

struct StageOptions {
    /// One candy model per shape index.
    std::vector<Outline> shapes{Square(0.2f)};
    /// The camera sits under the chasing camera rig (named "Main Camera" there) instead of fixed above
    /// the candy.
    bool withRig = false;
    /// Path of the stage's parent, for stages that sit below a scene controller ("Main/").
    std::string prefix;
    bool candyActive = true;
    bool needleActive = true;
    /// Flight time of the rig's move animation.
    float flightTime = 1.0f;
    /// Screen templates of a game UI root: when given, the stage and a "UI" root holding them sit
    /// below a scene controller "Main" (set prefix to "Main/").
    std::vector<std::string> screenTemplates;
};

/// Default options with these candy shapes.
inline StageOptions WithShapes(std::vector<Outline> shapes) {
    StageOptions o;
    o.shapes = std::move(shapes);
    return o;
}

/// The stage object ("Stage") with everything below it.
inline Json StageObject(const StageOptions& o) {
    const std::string s = o.prefix + "Stage/";
    const std::string body = s + "Player/Body/";
    PutActorController("tests/game/Actor.controller.json");
    eng::Assets::Put("tests/game/Blood.json", eng::TemplateAsset::FromData({{"name", "Blood"}}));
    eng::Assets::Put("tests/game/PrickMark.json", eng::TemplateAsset::FromData({{"name", "PrickMark"}}));
    eng::Assets::Put("tests/game/PrickEffect.json", eng::TemplateAsset::FromData({{"name", "PrickEffect"}}));
    Json models = Json::array();
    for (size_t i = 0; i < o.shapes.size(); ++i) {
        const std::string path = "tests/game/Candy" + std::to_string(i) + ".json";
        PutCandyTemplate(path, o.shapes[i]);
        models.push_back(path);
    }
    auto moveAnim = [](float time, Json extra = Json::object()) {
        Json c = {{"type", "SimpleMoveAnimation"}, {"AnimTime", time}};
        c.update(extra);
        return c;
    };
    auto animatorChild = [] {
        return Json{{"name", "Model"},
                    {"components",
                     Json::array({{{"type", "Animator"}, {"controller", "tests/game/Actor.controller.json"}}})}};
    };

    Json children = Json::array();
    if (o.withRig) {
        children.push_back(
            {{"name", "CameraRig"},
             {"components",
              Json::array({{{"type", "ChasingCameraUnit"},
                            {"valueInfos",
                             Json::array({{{"Name", "Init"}, {"Height", 1}, {"Length", 3}, {"Angles", {20, 0, 0}}},
                                          {{"Name", "ReadyToFocus"},
                                           {"Height", 0.5},
                                           {"Length", 2.5},
                                           {"Angles", {60, 0, 0}}},
                                          {{"Name", "Focus"}, {"Height", 0}, {"Length", 2}, {"Angles", {90, 0, 0}}},
                                          {{"Name", "Win"}, {"Height", 1.5}, {"Length", 4}, {"Angles", {10, 30, 0}}},
                                          {{"Name", "Lose"},
                                           {"Height", 1.2},
                                           {"Length", 3.5},
                                           {"Angles", {15, -30, 0}},
                                           {"Offset", {0.1, 0, 0}}}})}},
                           moveAnim(o.flightTime)})},
             {"children",
              Json::array({{{"name", "Pivot"},
                            {"children", Json::array({{{"name", "Main Camera"},
                                                       {"components", Json::array({{{"type", "Camera"}}})}}})}}})}});
    }
    children.push_back({{"name", "FocusPoint"}, {"transform", {{"position", {0, 1.5, -1}}}}});
    children.push_back(
        {{"name", "Focus"},
         {"transform", {{"position", Xyz(kCandyPos)}}},
         {"components", Json::array({{{"type", "Focus"},
                                      {"playerInitPose", s + "PlayerInitPose"},
                                      {"playerHandPrickPose", s + "PlayerHandPrickPose"},
                                      {"dalgona", s + "Focus/Candy"},
                                      {"leftArm", body + "LeftArm"},
                                      {"rightArm", body + "RightArm"},
                                      {"rightArmOffset", {0.05, 0.1, 0}},
                                      {"leftHand", body + "LeftArm/LeftHand"},
                                      {"rightHand", body + "RightArm/RightHand"},
                                      {"needle", s + "Focus/Needle"},
                                      {"initNeedlePos", {0.25, 0.15, 0}},
                                      {"prickPointTemplate", "tests/game/PrickMark.json"},
                                      {"prickEffectTemplate", "tests/game/PrickEffect.json"}}})},
         {"children",
          Json::array({{{"name", "Candy"},
                        {"active", o.candyActive},
                        {"components", Json::array({{{"type", "Dalgona"}, {"modelTemplates", models}},
                                                    moveAnim(0.5f, {{"MoveToInitPos", true}, {"DeltaPos", {0, 0, 1}}})})}},
                       {{"name", "Needle"},
                        {"active", o.needleActive},
                        {"transform", {{"position", {0.6, 0.4, 0.2}}}},
                        {"components", Json::array({{{"type", "Needle"}}, moveAnim(0.3f)})},
                        {"children", Json::array({{{"name", "Tip"}, {"components", Json::array({moveAnim(0.1f)})}}})}}})}});
    const auto idle = IdlePose();
    children.push_back(
        {{"name", "Player"},
         {"transform", {{"position", {0, 0, 0.4}}}},
         {"components", Json::array({{{"type", "Actor"},
                                      {"bloodEffectTemplate", "tests/game/Blood.json"},
                                      {"bloodEffectPoint", s + "Player/BloodPoint"},
                                      {"grabDalgonaPoint", body + "RightArm/RightHand/Grab"}}})},
         {"children",
          Json::array(
              {animatorChild(),
               {{"name", "BloodPoint"}, {"transform", {{"position", {0, 0.3, 0}}, {"rotation", {0, 0, 90}}}}},
               {{"name", "Body"},
                {"children",
                 Json::array({{{"name", "LeftArm"},
                               {"transform", {{"position", Xyz(idle[1])}}},
                               {"children", Json::array({{{"name", "LeftHand"}, {"transform", {{"position", Xyz(idle[2])}}}}})}},
                              {{"name", "RightArm"},
                               {"transform", {{"position", Xyz(idle[3])}}},
                               {"children",
                                Json::array({{{"name", "RightHand"},
                                              {"transform", {{"position", Xyz(idle[4])}}},
                                              {"children", Json::array({{{"name", "Grab"},
                                                                         {"transform", {{"position", Xyz(idle[5])}}}}})}}})}}})}}})}});
    children.push_back(Cloner("PlayerInitPose", body.substr(0, body.size() - 1), IdlePose()));
    children.push_back(Cloner("PlayerHandPrickPose", body.substr(0, body.size() - 1), HandReadyPose()));
    children.push_back(Cloner("PlayerFocusStates", body.substr(0, body.size() - 1), FocusPose()));
    for (int i = 1; i <= 2; ++i) {
        Json worker = {{"name", "Worker" + std::to_string(i)},
                       {"transform", {{"position", {i == 1 ? -1.5 : 1.5, 0, -1}}}},
                       {"components", Json::array({{{"type", "Actor"}}})},
                       {"children", Json::array({animatorChild()})}};
        if (i == 2)
            worker["children"].push_back(
                {{"name", "Gun"},
                 {"components", Json::array({{{"type", "Weapon"}, {"fireEffect", s + "Worker2/Gun"}},
                                             {{"type", "ParticleSystem"},
                                              {"main", {{"playOnAwake", false}}},
                                              {"emission", {{"rateOverTime", 200}}}}})}});
        children.push_back(worker);
    }
    children.push_back({{"name", "VictoryEffect"}, {"active", false}});

    Json stage = {{"name", "Stage"}, {"children", children}};
    if (o.withRig)
        stage["components"] = Json::array({{{"type", "World"},
                                            {"cameraUnit", s + "CameraRig"},
                                            {"victoryEffect", s + "VictoryEffect"},
                                            {"focus", s + "Focus"},
                                            {"player", s + "Player"},
                                            {"playerFocusStates", s + "PlayerFocusStates"},
                                            {"workers", Json::array({s + "Worker1", s + "Worker2"})},
                                            {"focusPoint", s + "FocusPoint"}}});
    return stage;
}

/// The other roots a stage needs: the effect pool and, without the rig, the fixed camera.
inline Json SupportObjects(const StageOptions& o) {
    Json roots = Json::array({{{"name", "Pool"}, {"components", Json::array({{{"type", "ObjectManager"}}})}}});
    if (!o.withRig)
        roots.push_back({{"name", "Main Camera"},
                         {"transform",
                          {{"position", Xyz(kCandyPos + Vec3(0, kCameraHeight, 0))}, {"rotation", {90, 0, 0}}}},
                         {"components", Json::array({{{"type", "Camera"}}})}});
    return roots;
}

/// A world holding the stage, with handles to its parts and helpers to drive time and the pointer.
struct StageFixture : testsupport::WorldFixture {
    explicit StageFixture(StageOptions options = {}) : opts(std::move(options)) {
        savedW = eng::Screen::width();
        savedH = eng::Screen::height();
        eng::Screen::SetSize(1080, 1920);
        Json objects = SupportObjects(opts);
        if (opts.screenTemplates.empty()) {
            objects.push_back(StageObject(opts));
        } else {
            Json ui = {{"name", "UI"},
                       {"components", Json::array({{{"type", "MainUI"}, {"screenTemplates", opts.screenTemplates}}})}};
            objects.push_back({{"name", "Main"},
                               {"components", Json::array({{{"type", "MainScene"}}})},
                               {"children", Json::array({StageObject(opts), ui})}});
        }
        std::string error;
        loaded = eng::SceneLoader::AddObjects({{"objects", objects}}, "stage", error);
        EXPECT_TRUE(loaded) << error;
    }
    ~StageFixture() { eng::Screen::SetSize(savedW, savedH); }

    eng::GameObject* Find(const std::string& path) const { return world.Find(opts.prefix + "Stage/" + path); }
    eng::Transform* T(const std::string& path) const {
        eng::GameObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->transform() : nullptr;
    }
    template <class C>
    C* Get(const std::string& path) const {
        eng::GameObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<C>() : nullptr;
    }
    game::World* stage() const {
        eng::GameObject* o = world.Find(opts.prefix + "Stage");
        return o ? o->GetComponent<game::World>() : nullptr;
    }
    game::Focus* focus() const { return Get<game::Focus>("Focus"); }
    game::Dalgona* candy() const { return Get<game::Dalgona>("Focus/Candy"); }
    game::Needle* needle() const { return Get<game::Needle>("Focus/Needle"); }
    eng::Camera* camera() const { return eng::Camera::main(); }

    /// World position of an outline point of the loaded model, read live.
    Vec3 PathPoint(int i) const {
        const auto& points = focus()->PathPoints();
        if (i < 0 || size_t(i) >= points.size() || !points[size_t(i)]) {
            ADD_FAILURE() << "no outline point " << i;
            return Vec3(0);
        }
        return points[size_t(i)]->position();
    }
    /// A point on segment i at fraction f from its start, moved sideways (in x, z) by `side`, at the
    /// height of the outline plus `dy`.
    Vec3 OnSegment(int i, float f, float side = 0, float dy = 0) const {
        const size_t n = std::max<size_t>(focus()->PathPoints().size(), 1);
        const Vec3 a = PathPoint(i), b = PathPoint(int((size_t(i) + 1) % n));
        const Vec3 along = b - a;
        const Vec3 normal = glm::normalize(Vec3(-along.z, 0, along.x));
        return a + along * f + normal * side + Vec3(0, dy, 0);
    }

    /// The pixel that the fixed camera shows at a world point.
    glm::vec2 Pixel(const Vec3& world) const {
        const Vec3 s = camera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Press(const Vec3& at) { eng::Input::InjectPointerDown(Pixel(at)); }
    void MoveTo(const Vec3& at) { eng::Input::InjectPointerMove(Pixel(at)); }
    void Release() { eng::Input::InjectPointerUp(eng::Input::mousePosition()); }

    /// Runs frames until the condition holds (true) or the frame budget is spent (false).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    StageOptions opts;
    bool loaded = false;
    int savedW = 0, savedH = 0;
};

}  // namespace stagetest
