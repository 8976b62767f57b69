// The stage's scene data, built here once rather than in every suite that includes the header.
#include "game/StageScene.h"

#include <nlohmann/json.hpp>

namespace stagetest {

Json Xyz(const Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// Builds the model as JSON, turns it into a template and puts that in the asset store under the
// path, so a stage can name it in modelTemplates without a file on disk.
std::shared_ptr<eng::TemplateAsset> PutCandyTemplate(const std::string& path, const Outline& outline) {
    auto piece = [](const char* name, const Vec3& pos, const Vec3& scale) {
        return Json{{"name", name},
                    {"transform", {{"position", Xyz(pos)}, {"scale", Xyz(scale)}}},
                    {"components", Json::array({{{"type", "MeshFilter"}, {"mesh", "builtin/cube"}}})}};
    };
    // One empty child per corner, named by index in outline order: Square(0.2f) gives P0 at (-0.2,
    // 0.05, -0.2) up to P3 at (-0.2, 0.05, 0.2).
    Json points = Json::array();
    for (size_t i = 0; i < outline.size(); ++i)
        points.push_back({{"name", "P" + std::to_string(i)}, {"transform", {{"position", Xyz(outline[i])}}}});
    // The name counts corners, not candies, so a square is "Candy4" whatever path it is stored
    // under. The order of the children matters: the pieces are known by index 0, 1 and 2, so
    // anything new belongs after them.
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

// Returns void because ASSERT_NE needs that. On a parse failure it reports the error and leaves
// before Put, but the caller carries on, so later failures may stem from this one.
void PutActorController(const std::string& path) {
    // Each trigger has the same name as the state it leads to. Idle and Dance are marked as
    // looping; Attack and Death are not.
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

// Describes an object that holds one pose for the hierarchy at the target path. Entries match
// objects by position only, so the pose must list Body, LeftArm, LeftHand, RightArm, RightHand,
// Grab in that order.
Json Cloner(const std::string& name, const std::string& target, const std::vector<Vec3>& pose) {
    Json positions = Json::array(), rotations = Json::array();
    for (const Vec3& p : pose) {
        positions.push_back(Xyz(p));
        // One zero rotation per position keeps both lists the same length: six each for the poses
        // used here.
        rotations.push_back(Json::array({0, 0, 0}));
    }
    return {{"name", name},
            {"components", Json::array({{{"type", "TransformCloner"},
                                         {"targetRoot", target},
                                         {"positions", positions},
                                         {"rotations", rotations}}})}};
}

// Registers every asset the stage refers to, then returns the stage as JSON; nothing is created in
// the world yet. Objects and assets are tied together by path strings, so renaming a child means
// changing each path that mentions it as well.
Json StageObject(const StageOptions& o) {
    // With prefix "Main/" these become "Main/Stage/" and "Main/Stage/Player/Body/". The prefix has
    // to match where the caller really places the stage, or the references below point at nothing.
    const std::string s = o.prefix + "Stage/";
    const std::string body = s + "Player/Body/";
    PutActorController("tests/game/Actor.controller.json");
    // A bare name is enough for these effects: the suites need objects that can be spawned, not
    // ones that can be seen. TapDimple further down also has a child with a renderer.
    eng::Assets::Put("tests/game/Blood.json", eng::TemplateAsset::FromData({{"name", "Blood"}}));
    eng::Assets::Put("tests/game/PrickMark.json", eng::TemplateAsset::FromData({{"name", "PrickMark"}}));
    eng::Assets::Put("tests/game/PrickEffect.json", eng::TemplateAsset::FromData({{"name", "PrickEffect"}}));
    eng::Assets::Put(
        "tests/game/TapDimple.json",
        eng::TemplateAsset::FromData(
            {{"name", "TapDimple"},
             {"children", Json::array({{{"name", "Disc"},
                                        {"components", Json::array({{{"type", "MeshRenderer"},
                                                                     {"tint", "#FFFFFF80"}}})}}})}}));
    Json models = Json::array();
    // The file number is the shape's index, and models keeps the order of o.shapes, so shape 1 is
    // model 1 at "tests/game/Candy1.json".
    for (size_t i = 0; i < o.shapes.size(); ++i) {
        const std::string path = "tests/game/Candy" + std::to_string(i) + ".json";
        PutCandyTemplate(path, o.shapes[i]);
        models.push_back(path);
    }
    // Members of extra are merged last, so they add to the type and time or replace them; the
    // default empty object changes nothing.
    auto moveAnim = [](float time, Json extra = Json::object()) {
        Json c = {{"type", "SimpleMoveAnimation"}, {"AnimTime", time}};
        c.update(extra);
        return c;
    };
    // Gives the player and both workers the same animated child, all using the controller
    // registered above.
    auto animatorChild = [] {
        return Json{
            {"name", "Model"},
            {"components",
             Json::array({{{"type", "Animator"}, {"controller", "tests/game/Actor.controller.json"}}})}};
    };

    Json children = Json::array();
    // The rig brings its own "Main Camera", nested under Pivot. It goes in as the first child,
    // which shifts the index of all the others, so look stage children up by name.
    if (o.withRig) {
        children.push_back(
            {{"name", "CameraRig"},
             {"components",
              Json::array(
                  {{{"type", "ChasingCameraUnit"},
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
              Json::array(
                  {{{"name", "Pivot"},
                    {"children", Json::array({{{"name", "Main Camera"},
                                               {"components", Json::array({{{"type", "Camera"}}})}}})}}})}});
    }
    children.push_back({{"name", "FocusPoint"}, {"transform", {{"position", {0, 1.5, -1}}}}});
    // Focus carries the candy's world position; Candy has no transform of its own and so sits at
    // that point. Needle is placed relative to Focus: (0.6, 0.4, 0.2) here is (0.6, 0.9, 0.2) in
    // the world. That differs from initNeedlePos, so the two positions can be told apart.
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
                                      {"prickEffectTemplate", "tests/game/PrickEffect.json"},
                                      {"tapDimpleTemplate", "tests/game/TapDimple.json"}}})},
         {"children",
          Json::array({{{"name", "Candy"},
                        {"active", o.candyActive},
                        {"components",
                         Json::array({{{"type", "Dalgona"}, {"modelTemplates", models}},
                                      moveAnim(0.5f, {{"MoveToInitPos", true}, {"DeltaPos", {0, 0, 1}}})})}},
                       {{"name", "Needle"},
                        {"active", o.needleActive},
                        {"transform", {{"position", {0.6, 0.4, 0.2}}}},
                        {"components", Json::array({{{"type", "Needle"}}, moveAnim(0.3f)})},
                        {"children", Json::array({{{"name", "Tip"},
                                                   {"components", Json::array({moveAnim(0.1f)})}}})}}})}});
    // The body is built from the same numbers as the PlayerInitPose cloner, so the player starts
    // in the idle pose. Body has no transform because entry 0 is the origin. With the player at z
    // 0.4, Grab ends up at (0.5, 0.65, 0.7) in the world.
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
                               {"children", Json::array({{{"name", "LeftHand"},
                                                          {"transform", {{"position", Xyz(idle[2])}}}}})}},
                              {{"name", "RightArm"},
                               {"transform", {{"position", Xyz(idle[3])}}},
                               {"children",
                                Json::array({{{"name", "RightHand"},
                                              {"transform", {{"position", Xyz(idle[4])}}},
                                              {"children",
                                               Json::array({{{"name", "Grab"},
                                                             {"transform",
                                                              {{"position", Xyz(idle[5])}}}}})}}})}}})}}})}});
    // The substr drops the trailing slash, since the target is the object itself:
    // "Stage/Player/Body/" becomes "Stage/Player/Body". Against the idle pose, the prick pose
    // moves only RightArm, and the focus pose moves Body and LeftArm.
    children.push_back(Cloner("PlayerInitPose", body.substr(0, body.size() - 1), IdlePose()));
    children.push_back(Cloner("PlayerHandPrickPose", body.substr(0, body.size() - 1), HandReadyPose()));
    children.push_back(Cloner("PlayerFocusStates", body.substr(0, body.size() - 1), FocusPose()));
    // Worker1 stands at x -1.5 and Worker2 at x 1.5, both at z -1. Unlike the player, their actors
    // get no blood effect or grab point.
    for (int i = 1; i <= 2; ++i) {
        Json worker = {{"name", "Worker" + std::to_string(i)},
                       {"transform", {{"position", {i == 1 ? -1.5 : 1.5, 0, -1}}}},
                       {"components", Json::array({{{"type", "Actor"}}})},
                       {"children", Json::array({animatorChild()})}};
        // Only the second worker is armed. The weapon's fireEffect names the object it sits on,
        // whose particle system does not play on awake, so particles there mean that something
        // started it.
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
    // The World component refers to CameraRig, which exists only with the rig. Without it the
    // stage has no such component, and StageFixture::stage() has nothing to return.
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

// Returns a list of roots without the stage itself, which the fixture appends.
Json SupportObjects(const StageOptions& o) {
    Json roots =
        Json::array({{{"name", "Pool"}, {"components", Json::array({{{"type", "ObjectManager"}}})}}});
    // Placed at (0, 2.5, 0), which is kCameraHeight above the candy, and pitched 90 degrees to
    // look down. It is left out with the rig, which would otherwise make a second "Main Camera".
    if (!o.withRig)
        roots.push_back(
            {{"name", "Main Camera"},
             {"transform",
              {{"position", Xyz(kCandyPos + Vec3(0, kCameraHeight, 0))}, {"rotation", {90, 0, 0}}}},
             {"components", Json::array({{{"type", "Camera"}}})}});
    return roots;
}

StageFixture::StageFixture(StageOptions options) : opts(std::move(options)) {
    // The screen size is shared by all worlds, so the old one is kept for the destructor to
    // restore. The new size is set before loading, and Pixel() depends on it.
    savedW = eng::Screen::width();
    savedH = eng::Screen::height();
    eng::Screen::SetSize(1080, 1920);
    Json objects = SupportObjects(opts);
    // Without screens the stage is a root of its own. With them it moves below "Main" beside the
    // UI, and every path gains "Main/"; the prefix is not worked out here, so the caller must set
    // it.
    if (opts.screenTemplates.empty()) {
        objects.push_back(StageObject(opts));
    } else {
        Json ui = {
            {"name", "UI"},
            {"components", Json::array({{{"type", "MainUI"}, {"screenTemplates", opts.screenTemplates}}})}};
        objects.push_back({{"name", "Main"},
                           {"components", Json::array({{{"type", "MainScene"}}})},
                           {"children", Json::array({StageObject(opts), ui})}});
    }
    std::string error;
    loaded = eng::SceneLoader::AddObjects({{"objects", objects}}, "stage", error);
    // EXPECT rather than ASSERT, because ASSERT cannot return from a constructor. The fixture
    // therefore exists even after a failed load, and a test can check loaded before using the
    // handles.
    EXPECT_TRUE(loaded) << error;
}

}  // namespace stagetest
