#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/scene/ChasingCameraUnit.h"
#include "framework/scene/ObjectManager.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "game/flow/LoseScreen.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/TitleScreen.h"
#include "game/flow/WinScreen.h"
#include "game/pricking/Dalgona.h"
#include "game/pricking/DalgonaPath.h"
#include "game/pricking/Focus.h"
#include "game/pricking/Needle.h"
#include "game/pricking/RoundTimeline.h"
#include "game/stage/Actor.h"
#include "game/stage/ReachingArms.h"
#include "game/stage/TransformCloner.h"
#include "game/stage/Weapon.h"
#include "game/stage/World.h"
#include "support/TestSupport.h"

using eng::Vec3;

namespace {

constexpr const char* kScene = "scenes/Game.json";
constexpr const char* kStage = "MainScene/Stage";
const char* const kPresets[] = {"Init", "ReadyToFocus", "Focus", "Lift",
                                "Win",  "WinResult",    "Lose",  "LoseResult"};

/// Radius of the candy disc and the height of its top face above its origin (the candy models).
constexpr float kCandyRadius = 0.5f;
constexpr float kCandyTop = 0.05f;
/// Length of the visible needle hanging from its tip.
constexpr float kNeedleLength = 0.25f;

std::string Describe(const eng::LogCapture& log, eng::LogLevel atLeast) {
    std::string s;
    for (const eng::LogLine& l : log.Lines())
        if (int(l.level) >= int(atLeast)) s += "\n  " + l.text;
    return s;
}

size_t CountAtLeast(const eng::LogCapture& log, eng::LogLevel atLeast) {
    return size_t(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [&](const eng::LogLine& l) { return int(l.level) >= int(atLeast); }));
}

/// The active transforms of a hierarchy in the order a recorded pose lists them.
void ActiveDepthFirst(eng::Transform* t, std::vector<eng::Transform*>& out) {
    if (!t->gameObject()->activeSelf()) return;
    out.push_back(t);
    for (int i = 0; i < t->childCount(); ++i) ActiveDepthFirst(t->GetChild(i), out);
}

/// Distance from a point to the segment from a to b.
float SegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

/// The screen box (left, bottom, right, top, in the pointer's pixels) of the corners of an object's
/// mesh bounds as the main camera sees them.
glm::vec4 ScreenBox(eng::Transform* t) {
    const auto* filter = t->gameObject()->GetComponent<eng::MeshFilter>();
    EXPECT_TRUE(filter && filter->mesh) << t->gameObject()->name;
    if (!filter || !filter->mesh) return glm::vec4(0);
    const eng::Mesh& mesh = *filter->mesh;
    glm::vec4 box(1e9f, 1e9f, -1e9f, -1e9f);
    for (int c = 0; c < 8; ++c) {
        const Vec3 corner((c & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                          (c & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                          (c & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        const Vec3 p = eng::Camera::main()->WorldToScreenPoint(t->TransformPoint(corner));
        box =
            glm::vec4(std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.z, p.x), std::max(box.w, p.y));
    }
    return box;
}

/// The screen box of everything an object and its active descendants draw, as ScreenBox.
glm::vec4 HierarchyScreenBox(eng::Transform* t, glm::vec4 box = glm::vec4(1e9f, 1e9f, -1e9f, -1e9f)) {
    if (!t->gameObject()->activeInHierarchy()) return box;
    if (auto* filter = t->gameObject()->GetComponent<eng::MeshFilter>(); filter && filter->mesh) {
        const glm::vec4 own = ScreenBox(t);
        box = glm::vec4(std::min(box.x, own.x), std::min(box.y, own.y), std::max(box.z, own.z),
                        std::max(box.w, own.w));
    }
    for (int i = 0; i < t->childCount(); ++i) box = HierarchyScreenBox(t->GetChild(i), box);
    return box;
}

/// Whether two screen boxes (left, bottom, right, top) overlap.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

/// The shipped game scene, loaded from the repository's content folder on a screen of the test's
/// size, with every log line from the load on captured.
struct GameScene : testsupport::WorldFixture {
    int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    std::optional<int> savedLevel;
    eng::LogCapture log;
    bool loaded = false;
    std::string error;

    explicit GameScene(int w = 1080, int h = 1920) {
        if (eng::PlayerPrefs::HasKey(game::MainScene::kLevelKey))
            savedLevel = eng::PlayerPrefs::GetInt(game::MainScene::kLevelKey);
        eng::Screen::SetSize(w, h);
        eng::Input::Reset();
        loaded = eng::SceneLoader::LoadScene(kScene, error);
    }
    ~GameScene() {
        eng::Input::Reset();
        eng::Time::SetTimeScale(1);
        eng::Screen::SetSize(savedW, savedH);
        // A won round stores the next level; leave the store as the suite found it.
        if (savedLevel)
            eng::PlayerPrefs::SetInt(game::MainScene::kLevelKey, *savedLevel);
        else
            eng::PlayerPrefs::DeleteKey(game::MainScene::kLevelKey);
    }

    eng::GameObject* Object(const std::string& path) const {
        eng::GameObject* o = world.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    template <class T>
    T* Get(const std::string& path) const {
        eng::GameObject* o = Object(path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    game::World* Stage() const { return Get<game::World>(kStage); }
    game::Focus* FocusController() const { return Stage() ? Stage()->focus.Get() : nullptr; }
    fw::ChasingCameraUnit* Rig() const { return Stage() ? Stage()->cameraUnit.Get() : nullptr; }

    /// Runs frames until the condition holds, at most a bound; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    /// The scene controller's first round reset has run (it waits a frame after its own first one).
    void Settle() { Frames(3); }

    /// Where a world point shows on the screen, in the pointer's pixels.
    static glm::vec2 Pixel(const Vec3& world) {
        const Vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    /// Flies the camera in, puts the stage in play and chooses a shape, as the scene controller does
    /// on the title's start button and the play screen's choice; then waits until pricking may begin.
    bool ChooseShape(int shape) {
        game::World* stage = Stage();
        game::Focus* focus = FocusController();
        if (!stage || !focus) return false;
        // The title stays up a moment, as it does for a player reading it.
        Frames(66);
        bool arrived = false;
        stage->ReadyToStart(eng::Action<>([&arrived] { arrived = true; }));
        if (!RunUntil([&] { return arrived; }, 200)) return false;
        // On the way in the player took the pricking pose: the right arm waits out to the side.
        if (glm::length(focus->rightArm->position() - stage->player->transform()->position()) < 0.9f) {
            ADD_FAILURE() << "the right arm is not out to the side when play starts";
            return false;
        }
        stage->StartPlay();
        Frames(1);
        bool started = false;
        focus->PrickStartAction += [&started] { started = true; };
        focus->SelectShape(shape);
        return RunUntil([&] { return started; }, 240);
    }

    /// Drags the needle once round the whole outline at a tenth of a segment per frame, the way a
    /// careful player would: press on the first point, wait for the needle to reach the finger,
    /// trace, release. Calls check on every traced frame.
    void TraceOutline(const std::function<void()>& check = {}) {
        game::Focus* focus = FocusController();
        const auto& points = focus->PathPoints();
        const size_t n = points.size();
        eng::Input::InjectPointerDown(Pixel(points[0]->position()));
        Frames(45);  // the glide to the finger takes 0.5 s
        for (size_t i = 0; i < n; ++i) {
            const Vec3 a = points[i]->position(), b = points[(i + 1) % n]->position();
            for (int k = 0; k < 10; ++k) {
                eng::Input::InjectPointerMove(Pixel(a + (b - a) * ((float(k) + 0.5f) / 10.0f)));
                Frames(1);
                if (check) check();
            }
        }
        eng::Input::InjectPointerUp(Pixel(points[0]->position()));
        Frames(1);
    }
};

// A double tap on NEXT lands on START: the round reset's idle pose must not undo the pricking pose
// the player takes on the way in (the arm would sweep across the candy).
TEST(GameSceneTest, AStartRightAfterTheResetKeepsTheReadyPose) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::World* stage = s.Stage();
    game::Focus* focus = s.FocusController();
    // Where the arm waits after a start at leisure, then after a start 0.1 s after the reset.
    auto armAfterStart = [&](int framesAfterReset) {
        stage->ResetRound();
        s.Frames(framesAfterReset);
        bool arrived = false;
        stage->ReadyToStart(eng::Action<>([&arrived] { arrived = true; }));
        EXPECT_TRUE(s.RunUntil([&] { return arrived; }, 200));
        return focus->rightArm->position();
    };
    const Vec3 ready = armAfterStart(90);
    const Vec3 quick = armAfterStart(6);
    EXPECT_LT(glm::distance(quick, ready), 1e-3f) << "the reset's idle pose undid the ready pose";
    s.Frames(70);
    EXPECT_LT(glm::distance(focus->rightArm->position(), ready), 1e-3f);
}

TEST(GameSceneTest, LoadsFromTheContentFolderWithoutWarnings) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    EXPECT_EQ(CountAtLeast(s.log, eng::LogLevel::Warning), 0u) << Describe(s.log, eng::LogLevel::Warning);
    // The scene controller finds the stage and the UI root below its own object.
    auto* main = s.Get<game::MainScene>("MainScene");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->world(), s.Stage());
    ASSERT_NE(main->mainUI(), nullptr);
    EXPECT_EQ(main->mainUI()->transform()->parent(), main->transform());
    EXPECT_NE(fw::ObjectManager::Instance(), nullptr);
}

TEST(GameSceneTest, StageReferencesAreAllSet) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    game::World* stage = s.Stage();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->cameraUnit);
    ASSERT_TRUE(stage->victoryEffect);
    EXPECT_FALSE(stage->victoryEffect->activeSelf()) << "the confetti waits for a win";
    EXPECT_TRUE(stage->focus);
    EXPECT_TRUE(stage->player);
    EXPECT_TRUE(stage->playerFocusStates);
    ASSERT_EQ(stage->workers.size(), 2u);
    EXPECT_TRUE(stage->workers[0]);
    EXPECT_TRUE(stage->workers[1]);
    EXPECT_NE(stage->workers[0].Get(), stage->workers[1].Get());
    EXPECT_FALSE(stage->focusPoint) << "the flight ends where the Focus view puts the camera on this screen";
    // The rig's camera is the main camera, the one the pricking controller maps the pointer with.
    ASSERT_NE(stage->unitCamera(), nullptr);
    EXPECT_EQ(stage->unitCamera(), eng::Camera::main());

    // The player: blood effect, its point and the grab point in the right hand; an animator, no weapon.
    game::Actor* player = stage->player.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->bloodEffectTemplate, nullptr);
    ASSERT_TRUE(player->bloodEffectPoint);
    ASSERT_TRUE(player->grabDalgonaPoint);
    EXPECT_EQ(player->grabDalgonaPoint->parent()->gameObject()->name, "RightHand");
    EXPECT_NE(player->animator(), nullptr);
    EXPECT_EQ(player->weapon(), nullptr);
    // The guards: animators and weapons with their fire effects, no blood.
    for (auto& ref : stage->workers) {
        game::Actor* guard = ref.Get();
        ASSERT_NE(guard, nullptr);
        EXPECT_NE(guard->animator(), nullptr) << guard->name();
        ASSERT_NE(guard->weapon(), nullptr) << guard->name();
        EXPECT_TRUE(guard->weapon()->fireEffect) << guard->name();
        EXPECT_EQ(guard->bloodEffectTemplate, nullptr) << guard->name();
        EXPECT_TRUE(guard->bloodEffectPoint) << guard->name();
        EXPECT_TRUE(guard->grabDalgonaPoint) << guard->name();
    }
}

TEST(GameSceneTest, PrickingControllerReferencesAreAllSet) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    game::Focus* focus = s.FocusController();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->playerInitPose);
    EXPECT_TRUE(focus->playerHandPrickPose);
    EXPECT_NE(focus->playerInitPose.Get(), focus->playerHandPrickPose.Get());
    ASSERT_TRUE(focus->dalgona);
    ASSERT_TRUE(focus->leftArm);
    ASSERT_TRUE(focus->rightArm);
    ASSERT_TRUE(focus->leftHand);
    ASSERT_TRUE(focus->rightHand);
    // The controller moves the player's reach targets, never a bone: the arm reaching for the needle
    // is the right hand's target, and each piece is taken by the hand on its own side.
    game::ReachingArms* arms = s.Stage()->player->reachingArms();
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(focus->rightArm.Get(), arms->reachingTarget.Get());
    EXPECT_EQ(focus->leftArm.Get(), arms->steadyingTarget.Get());
    EXPECT_EQ(arms->reachingHand->parent()->parent(), arms->reachingShoulder.Get());
    EXPECT_EQ(arms->reachingShoulder->gameObject()->name, "RightArm");
    EXPECT_EQ(arms->steadyingShoulder->gameObject()->name, "LeftArm");
    for (eng::Transform* hand : {focus->leftHand.Get(), focus->rightHand.Get()})
        EXPECT_TRUE(hand == arms->reachingTarget.Get() || hand == arms->steadyingTarget.Get());
    EXPECT_NE(focus->leftHand.Get(), focus->rightHand.Get());
    EXPECT_GT(focus->rightArmMoveCurve.length(), 0);
    EXPECT_NE(focus->prickPointTemplate, nullptr);
    EXPECT_NE(focus->prickEffectTemplate, nullptr);

    // The needle: its glide eases, child 0 is the tip resting at the needle's origin, and the tip's
    // stroke animation is the short one that starts from where the tip is.
    game::Needle* needle = focus->needle.Get();
    ASSERT_NE(needle, nullptr);
    auto* glide = needle->GetComponent<fw::SimpleMoveAnimation>();
    ASSERT_NE(glide, nullptr);
    EXPECT_GT(glide->AnimCurve.length(), 0);
    EXPECT_FLOAT_EQ(glide->AnimTime, 0.5f);
    EXPECT_FALSE(glide->AnimateOnEnable);
    ASSERT_NE(needle->Tip(), nullptr);
    EXPECT_EQ(needle->Tip(), needle->transform()->GetChild(0));
    EXPECT_EQ(needle->Tip()->localPosition(), Vec3(0));
    auto* stroke = needle->Tip()->GetComponent<fw::SimpleMoveAnimation>();
    ASSERT_NE(stroke, nullptr);
    EXPECT_FLOAT_EQ(stroke->AnimTime, 0.05f);
    EXPECT_FALSE(stroke->MoveToInitPos);
    // The needle rests where the scene places it: the rest point the controller glides it back to.
    EXPECT_LT(glm::length(needle->transform()->position() -
                          (focus->transform()->position() + focus->initNeedlePos)),
              1e-5f);

    // The candy sits at the controller's origin, its entrance slides it in and ends there.
    game::Dalgona* candy = focus->dalgona.Get();
    EXPECT_EQ(candy->transform()->parent(), focus->transform());
    EXPECT_EQ(candy->transform()->localPosition(), Vec3(0));
    auto* entrance = candy->GetComponent<fw::SimpleMoveAnimation>();
    ASSERT_NE(entrance, nullptr);
    EXPECT_TRUE(entrance->MoveToInitPos);
    EXPECT_FLOAT_EQ(entrance->AnimTime, 0.5f);
    EXPECT_FLOAT_EQ(entrance->DeltaPos.z, -0.6f) << "slides in from +Z";
}

TEST(GameSceneTest, CandyTemplatesFollowTheGeneratedManifest) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    eng::Json manifest;
    std::string error;
    ASSERT_TRUE(
        eng::SceneLoader::ReadJsonFile(eng::Assets::FullPath("generated/candy/shapes.json"), manifest, error))
        << error;
    game::Dalgona* candy = s.FocusController()->dalgona.Get();
    const eng::Json& shapes = manifest["shapes"];
    ASSERT_EQ(candy->modelTemplates.size(), shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        ASSERT_NE(candy->modelTemplates[i], nullptr) << i;
        EXPECT_EQ(candy->modelTemplates[i]->path, shapes[i].value("template", "")) << "shape " << i;
    }
    // Each model loads with its three pieces and its outline.
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(shapes[i].value("name", ""));
        candy->LoadModel(int(i));
        ASSERT_NE(candy->model(), nullptr);
        for (eng::Transform* piece : {candy->shapePiece(), candy->leftPiece(), candy->rightPiece()}) {
            ASSERT_NE(piece, nullptr);
            auto* filter = piece->gameObject()->GetComponent<eng::MeshFilter>();
            ASSERT_NE(filter, nullptr);
            EXPECT_NE(filter->mesh, nullptr);
        }
        ASSERT_NE(candy->path(), nullptr);
        EXPECT_EQ(int(candy->path()->Points().size()), shapes[i].value("pathPointCount", -1));
    }
    candy->DestroyModel();
    EXPECT_EQ(CountAtLeast(s.log, eng::LogLevel::Warning), 0u) << Describe(s.log, eng::LogLevel::Warning);
}

TEST(GameSceneTest, CameraRigHasItsPresetsAndTheTitleViewFirst) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    fw::ChasingCameraUnit* rig = s.Rig();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->Pivot(), nullptr);
    ASSERT_NE(rig->CameraTransform(), nullptr);
    EXPECT_EQ(rig->Pivot(), rig->transform()->GetChild(0));
    EXPECT_EQ(rig->CameraTransform(), rig->Pivot()->GetChild(0));
    EXPECT_EQ(rig->CameraTransform()->gameObject()->GetComponent<eng::Camera>(), eng::Camera::main());
    EXPECT_EQ(rig->transform()->parent()->position(), Vec3(0)) << "the flight is planned in world space";
    std::set<std::string> names;
    for (const auto& v : rig->valueInfos)
        EXPECT_TRUE(names.insert(v.Name).second) << "two presets named " << v.Name;
    for (const char* p : kPresets) EXPECT_EQ(names.count(p), 1u) << p;
    ASSERT_FALSE(rig->valueInfos.empty());
    EXPECT_EQ(rig->valueInfos[0].Name, "Init") << "the rig starts in its first preset";
    // The ready flight belongs to the rig's own move animation and starts from where the rig stands.
    auto* flight = rig->GetComponent<fw::SimpleMoveAnimation>();
    ASSERT_NE(flight, nullptr);
    EXPECT_FALSE(flight->MoveToInitPos);
    EXPECT_FLOAT_EQ(flight->AnimTime, 1.5f);
    const float fov = eng::Camera::main()->fieldOfView;
    EXPECT_GE(fov, 50.0f);
    EXPECT_LE(fov, 60.0f);

    s.log.Clear();
    for (const char* p : kPresets) rig->ChangeValue(std::string(p));
    EXPECT_FALSE(s.log.Contains("ChasingCameraUnit")) << Describe(s.log, eng::LogLevel::Info);
}

TEST(GameSceneTest, RunsHeadlessWithoutErrors) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Frames(120);
    EXPECT_EQ(CountAtLeast(s.log, eng::LogLevel::Error), 0u) << Describe(s.log, eng::LogLevel::Error);
    EXPECT_EQ(CountAtLeast(s.log, eng::LogLevel::Warning), 0u) << Describe(s.log, eng::LogLevel::Warning);
}

TEST(GameSceneTest, RecordedPosesListEveryActiveTransformAndTheRestPoseIsTheAuthoredOne) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    game::Focus* focus = s.FocusController();
    game::TransformCloner* init = focus->playerInitPose.Get();
    for (game::TransformCloner* pose :
         {init, focus->playerHandPrickPose.Get(), s.Stage()->playerFocusStates.Get()}) {
        ASSERT_NE(pose, nullptr);
        SCOPED_TRACE(pose->name());
        ASSERT_TRUE(pose->targetRoot);
        std::vector<eng::Transform*> list;
        ActiveDepthFirst(pose->targetRoot.Get(), list);
        EXPECT_EQ(pose->positions.size(), list.size());
        EXPECT_EQ(pose->rotations.size(), list.size());
        // The pose must reach both arms: the controller moves them.
        EXPECT_NE(std::find(list.begin(), list.end(), focus->rightArm.Get()), list.end());
        EXPECT_NE(std::find(list.begin(), list.end(), focus->leftHand.Get()), list.end());
    }
    // Finish puts the right arm back to its authored place and then applies the rest pose; the two
    // must agree, and so must the pose and the layout everywhere else.
    std::vector<eng::Transform*> list;
    ActiveDepthFirst(init->targetRoot.Get(), list);
    ASSERT_EQ(init->positions.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_LT(glm::length(list[i]->localPosition() - init->positions[i]), 1e-5f)
            << list[i]->gameObject()->name;
        EXPECT_GT(std::abs(glm::dot(list[i]->localRotation(), init->rotations[i])), 1 - 1e-6f)
            << list[i]->gameObject()->name;
    }
}

TEST(GameSceneTest, HandReadyPoseHoldsTheNeedleAtRestWithTheArmAtTheShoulder) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::Focus* focus = s.FocusController();
    game::ReachingArms* arms = s.Stage()->player->reachingArms();
    ASSERT_NE(arms, nullptr);
    eng::Transform* shoulder = arms->reachingShoulder.Get();
    const Vec3 socket = shoulder->localPosition();  // authored, in the body's space

    // Once the needle rests, the hand's target follows its tip at the authored offset. (Between
    // frames the body still leans as the last frame left it: straighten it, as a frame's start does.)
    arms->SetReaching(false);
    arms->SetReaching(true);
    focus->playerHandPrickPose->ApplyPose();
    const Vec3 tip = focus->transform()->position() + focus->initNeedlePos;
    focus->rightArm->SetPosition(tip + focus->rightArmOffset);
    s.Frames(1);
    EXPECT_LT(glm::length(shoulder->localPosition() - socket), 1e-5f) << "the reaching arm leaves the body";

    // The hand closes round the needle's shaft, well above its point.
    game::Needle* needle = focus->needle.Get();
    eng::Transform* body = needle->Tip()->GetChild(0);
    EXPECT_LT(glm::length(needle->Tip()->position() - tip), 1e-5f);
    const Vec3 top = tip + body->up() * kNeedleLength;
    const Vec3 hand = arms->reachingHand->position();
    EXPECT_LT(SegmentDistance(hand, tip, top), 0.015f);
    EXPECT_GT(glm::dot(hand - tip, body->up()), 0.4f * kNeedleLength);
    // The needle rests above the candy but clear of every outline, and the point is on the table side.
    const Vec3 candy = focus->dalgona->transform()->position();
    EXPECT_GT(tip.y, candy.y + kCandyTop);
    const float r = glm::length(glm::vec2(tip.x - candy.x, tip.z - candy.z));
    EXPECT_GT(r, 0.34f);
    EXPECT_LT(r, kCandyRadius);
}

TEST(GameSceneTest, TheArmWaitsSoThatBringingItInEndsInTheHandReadyPose) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    game::Focus* focus = s.FocusController();
    s.Stage()->playerFocusStates->ApplyPose();
    const Vec3 out = focus->rightArm->position();
    const eng::Quat outRot = focus->rightArm->rotation();
    // The other hand keeps its place while the right one comes in.
    eng::Transform* steady = s.Stage()->player->reachingArms()->steadyingTarget.Get();
    const Vec3 steadyOut = steady->position();
    focus->playerHandPrickPose->ApplyPose();
    EXPECT_LT(glm::length(out + focus->rightArmEntrance - focus->rightArm->position()), 1e-4f);
    EXPECT_LT(glm::length(steadyOut - steady->position()), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(outRot, focus->rightArm->rotation())), 1 - 1e-6f);
    // The hand-ready arm holds the needle a little above its rest point: the needle glides down.
    const Vec3 start = focus->rightArm->position() - focus->rightArmOffset;
    const Vec3 rest = focus->transform()->position() + focus->initNeedlePos;
    EXPECT_GT(start.y, rest.y);
    EXPECT_LT(glm::length(start - rest), 0.15f);
}

// At the shape choice the camera looks straight down and a wide screen shows the whole table: the
// waiting hands stay near the body (within the tin's half-width either side of the player), so
// that the arms do not read as spread wide.
TEST(GameSceneTest, AtTheShapeChoiceTheHandsWaitNearTheBody) {
    for (auto [w, h] : {std::pair{2560, 1080}, std::pair{800, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        GameScene s(w, h);
        ASSERT_TRUE(s.loaded) << s.error;
        s.Settle();
        game::World* stage = s.Stage();
        bool arrived = false;
        stage->ReadyToStart(eng::Action<>([&arrived] { arrived = true; }));
        ASSERT_TRUE(s.RunUntil([&] { return arrived; }, 200));
        stage->StartPlay();
        s.Frames(20);
        game::ReachingArms* arms = stage->player->reachingArms();
        eng::Transform* root = stage->player->transform();
        for (eng::Transform* hand : {arms->reachingHand.Get(), arms->steadyingHand.Get()}) {
            const Vec3 p = root->InverseTransformPoint(hand->position());
            EXPECT_LT(std::abs(p.x), 0.45f) << hand->gameObject()->name << " is out to the side";
        }
    }
}

TEST(GameSceneTest, HandsTurnTheOuterPiecesUpwards) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    game::Focus* focus = s.FocusController();
    game::Dalgona* candy = focus->dalgona.Get();
    focus->playerInitPose->ApplyPose();  // the pose the round is judged in
    for (size_t shape = 0; shape < candy->modelTemplates.size(); ++shape) {
        candy->LoadModel(int(shape));
        // The win turns the left hand +20 and the right hand -20 degrees about world Z, carrying
        // the piece it took: each piece's middle must rise.
        struct Side {
            eng::Transform* piece;
            eng::Transform* hand;
            float degrees;
        };
        for (const Side& side : {Side{candy->leftPiece(), focus->leftHand.Get(), 20.0f},
                                 Side{candy->rightPiece(), focus->rightHand.Get(), -20.0f}}) {
            const auto& mesh = side.piece->gameObject()->GetComponent<eng::MeshFilter>()->mesh;
            Vec3 centre(0);
            for (const Vec3& p : mesh->positions) centre += p;
            centre = side.piece->TransformPoint(centre / float(mesh->positions.size()));
            const Vec3 pivot = side.hand->position();
            const Vec3 turned =
                pivot + glm::angleAxis(glm::radians(side.degrees), Vec3(0, 0, 1)) * (centre - pivot);
            EXPECT_GT(turned.y - centre.y, 0.05f)
                << "shape " << shape << ", " << side.hand->gameObject()->name;
        }
    }
}

class GameSceneScreenTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GameSceneScreenTest, FocusViewLooksStraightDownAndShowsTheWholeCandy) {
    const auto [w, h] = GetParam();
    GameScene s(w, h);
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    s.Stage()->StartPlay();
    s.Frames(1);  // the rig turns its values into transforms after the frame's updates
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_LT(glm::length(cam->transform()->forward() - Vec3(0, -1, 0)), 1e-4f);
    EXPECT_LT(glm::length(cam->transform()->up() - Vec3(0, 0, 1)), 1e-4f)
        << "the player's side at the bottom";

    const Vec3 candy = s.FocusController()->dalgona->transform()->position();
    const float margin = 0.03f * float(std::min(w, h));
    float minX = 1e9f, maxX = -1e9f;
    for (float y : {0.0f, kCandyTop}) {
        for (int i = 0; i < 72; ++i) {
            const float a = float(i) * 6.2831853f / 72;
            const Vec3 rim = candy + Vec3(std::cos(a) * kCandyRadius, y, std::sin(a) * kCandyRadius);
            const Vec3 p = cam->WorldToScreenPoint(rim);
            EXPECT_GT(p.z, cam->nearClipPlane);
            EXPECT_GT(p.x, margin) << "angle " << a;
            EXPECT_LT(p.x, float(w) - margin) << "angle " << a;
            EXPECT_GT(p.y, margin) << "angle " << a;
            EXPECT_LT(p.y, float(h) - margin) << "angle " << a;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
    }
    if (h > w) {  // on the portrait phone the candy fills about 85 % of the width
        EXPECT_NEAR((maxX - minX) / float(w), 0.85f, 0.03f);
    } else {  // on a landscape screen over half the height (its width as seen from straight above)
        EXPECT_GT((maxX - minX) / float(h), 0.55f);
    }
    // The needle's rest point is on screen too.
    const Vec3 rest = s.Get<game::Focus>(std::string(kStage) + "/Focus")->needle->transform()->position();
    const Vec3 p = cam->WorldToScreenPoint(rest);
    EXPECT_TRUE(p.x > 0 && p.x < float(w) && p.y > 0 && p.y < float(h));
}

TEST_P(GameSceneScreenTest, PointerLandsOnTheOutlinePointUnderIt) {
    const auto [w, h] = GetParam();
    GameScene s(w, h);
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    s.Stage()->StartPlay();
    s.Frames(1);
    game::Focus* focus = s.FocusController();
    focus->dalgona->gameObject()->SetActive(true);  // the reset hid it; shown, without its entrance
    for (size_t shape = 0; shape < focus->dalgona->modelTemplates.size(); ++shape) {
        focus->dalgona->LoadModel(int(shape));
        game::DalgonaPath* path = focus->dalgona->path();
        ASSERT_NE(path, nullptr);
        ASSERT_GE(path->Points().size(), 3u);
        for (const auto& point : path->Points()) {
            // What the player touches is what the rule checks: the pointer's world point lies on the
            // outline point seen under it, well within the line tolerance.
            eng::Input::InjectPointerMove(GameScene::Pixel(point->position()));
            const Vec3 p = focus->PointerWorldPoint();
            const Vec3 d = p - point->position();
            EXPECT_LT(glm::length(glm::vec2(d.x, d.z)), focus->checkLineRadius / 3) << "shape " << shape;
            EXPECT_NEAR(d.y, 0.0f, 1e-3f) << "the needle's point touches the candy's top face";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSceneScreenTest,
                         ::testing::Values(std::make_pair(1080, 1920), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST_P(GameSceneScreenTest, ReadyFlightEndsInTheFocusView) {
    const auto [w, h] = GetParam();
    GameScene s(w, h);
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::World* stage = s.Stage();
    bool arrived = false;
    stage->ReadyToStart(eng::Action<>([&arrived] { arrived = true; }));
    ASSERT_TRUE(s.RunUntil([&] { return arrived; }, 200));
    s.Frames(1);
    eng::Transform* cam = eng::Camera::main()->transform();
    const Vec3 flownTo = cam->position();
    const eng::Quat flownRot = cam->rotation();
    stage->StartPlay();
    s.Frames(1);
    EXPECT_LT(glm::length(cam->position() - flownTo), 0.005f) << "the switch to the play view jumps";
    EXPECT_GT(std::abs(glm::dot(cam->rotation(), flownRot)), 1 - 1e-5f);
    // The pricking pose took over on the way, with the player's animator off until play began.
    EXPECT_TRUE(stage->player->animator()->enabled());
    EXPECT_EQ(CountAtLeast(s.log, eng::LogLevel::Warning), 0u) << Describe(s.log, eng::LogLevel::Warning);
}

// The straight-down view leaves the guards' layer out. On the way there they fade: when the camera
// stops drawing them they are already gone, and no frame of the flight takes more than a small step
// of their opacity (a wide screen still has them in sight as the view arrives).
TEST_P(GameSceneScreenTest, TheGuardsFadeOutOnTheWayDownInsteadOfVanishing) {
    const auto [w, h] = GetParam();
    GameScene s(w, h);
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::World* stage = s.Stage();
    std::vector<eng::MeshRenderer*> renderers;
    for (auto& guard : stage->workers) guard->gameObject()->GetComponentsInChildren(renderers);
    ASSERT_FALSE(renderers.empty());
    auto opacity = [&] {
        float most = 0;
        for (eng::MeshRenderer* r : renderers) most = std::max(most, r->tint.w);
        return most;
    };
    auto drawn = [] { return (eng::Camera::main()->cullingMask & (1 << 8)) != 0; };
    ASSERT_TRUE(drawn());
    EXPECT_EQ(opacity(), 1.0f);
    bool arrived = false;
    stage->ReadyToStart(eng::Action<>([&arrived] { arrived = true; }));
    float last = opacity(), worstStep = 0, whenHidden = -1;
    for (int frame = 0; frame < 200 && !arrived; ++frame) {
        s.Frames(1);
        worstStep = std::max(worstStep, last - opacity());
        last = opacity();
        if (!drawn() && whenHidden < 0) whenHidden = last;
    }
    ASSERT_TRUE(arrived);
    ASSERT_GE(whenHidden, 0.0f) << "the straight-down view does not leave the guards out";
    EXPECT_LT(whenHidden, 0.02f) << "the guards vanish while still drawn";
    EXPECT_LT(worstStep, 0.1f) << "the guards pop out";
    // The next tableau shows them whole again.
    stage->Lose();
    EXPECT_EQ(opacity(), 1.0f);
}

// On the title the tableau stands clear of the title's panel and button: the guards' and the
// player's heads and the candy's tin are on the screen and under none of them.
TEST_P(GameSceneScreenTest, TitleViewShowsTheTableauBesideTheTitle) {
    const auto [w, h] = GetParam();
    GameScene s(w, h);
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    s.Seconds(1);  // the title's entrance
    game::MainUI* ui = s.Get<game::MainUI>("MainScene/MainUI");
    ASSERT_TRUE(ui && ui->titleScreen);
    std::vector<glm::vec4> covers;
    for (const char* path : {"TitlePanel", "StartButton", "SettingsButton"}) {
        eng::Transform* t = ui->titleScreen->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        ASSERT_TRUE(t->gameObject()->activeInHierarchy()) << path;
        covers.push_back(eng::RectTransformUtility::GetScreenRect(t->gameObject()->rectTransform()));
    }
    const std::string stage = std::string(kStage) + "/";
    for (const char* part :
         {"GuardLeft/Hips/Torso/Head", "GuardRight/Hips/Torso/Head", "Player/Hips/Torso/Head", "Tin"}) {
        const Vec3 p =
            eng::Camera::main()->WorldToScreenPoint(s.Object(stage + part)->transform()->position());
        EXPECT_GT(p.z, 0.0f) << part;
        EXPECT_TRUE(p.x > 0 && p.x < float(w) && p.y > 0 && p.y < float(h)) << part << " off the screen";
        for (size_t i = 0; i < covers.size(); ++i) {
            const glm::vec4& r = covers[i];
            EXPECT_FALSE(p.x > r.x && p.x < r.x + r.z && p.y > r.y && p.y < r.y + r.w)
                << part << " under the title's element " << i;
        }
    }
}

// While a won round's hands carry the outer pieces away, the camera keeps both pieces whole on the
// screen and clear of the play screen's panel, which stays up until the win tableau.
TEST_P(GameSceneScreenTest, TheLiftKeepsTheCarriedPiecesInSight) {
    const auto [w, h] = GetParam();
    GameScene s(w, h);
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::Focus* focus = s.FocusController();
    game::Dalgona* candy = focus->dalgona.Get();
    game::MainUI* ui = s.Get<game::MainUI>("MainScene/MainUI");
    ASSERT_TRUE(ui && ui->playScreen);
    bool lifting = false, won = false;
    focus->LiftAction += [&lifting] { lifting = true; };
    focus->WinAction += [&won] { won = true; };
    ASSERT_TRUE(s.ChooseShape(0));
    s.TraceOutline();
    ui->playScreen->Show();
    focus->Finish();
    ASSERT_TRUE(s.RunUntil([&] { return lifting; }, 120));
    s.Seconds(game::RoundTimeline::kLiftViewTime);
    eng::Transform* gauge = ui->playScreen->transform()->Find("Gauge");
    ASSERT_NE(gauge, nullptr);
    const glm::vec4 panel = eng::RectTransformUtility::GetScreenRect(gauge->gameObject()->rectTransform());
    int frames = 0;
    for (; !won && frames < 200; ++frames) {
        for (eng::Transform* piece : {candy->leftPiece(), candy->rightPiece()}) {
            const glm::vec4 box = ScreenBox(piece);
            SCOPED_TRACE(piece->gameObject()->name + " at frame " + std::to_string(frames));
            ASSERT_TRUE(box.x >= 0 && box.y >= 0 && box.z <= float(w) && box.w <= float(h))
                << "off the screen: " << box.x << ", " << box.y << " to " << box.z << ", " << box.w;
            const bool underPanel =
                box.x < panel.x + panel.z && box.z > panel.x && box.y < panel.y + panel.w && box.w > panel.y;
            ASSERT_FALSE(underPanel) << "under the play screen's panel";
        }
        s.Frames(1);
    }
    EXPECT_TRUE(won);
    EXPECT_GT(frames, 60) << "the pieces were not watched through the lift";
}

TEST(GameSceneTest, TracingTheOutlineWinsAndEverybodyDances) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::Focus* focus = s.FocusController();
    bool won = false;
    focus->WinAction += [&won] { won = true; };
    ASSERT_TRUE(s.ChooseShape(0));
    ASSERT_GE(focus->PathPoints().size(), 3u);

    float worstGrip = 0;
    eng::Transform* tip = focus->needle->Tip();
    eng::Transform* body = tip->GetChild(0);
    s.TraceOutline([&] {
        const Vec3 hand = s.Stage()->player->reachingArms()->reachingHand->position();
        worstGrip = std::max(
            worstGrip, SegmentDistance(hand, tip->position(), tip->position() + body->up() * kNeedleLength));
    });
    // The body breathes while the arm follows the needle, so the grip wavers a little; the shaft
    // must stay inside the fist (the hand is 8.5 cm across).
    EXPECT_LT(worstGrip, 0.03f) << "the hand lets go of the needle";
    EXPECT_GT(focus->Progress(), 0.95f);
    // Marks lie on the candy's top face under the traced line.
    ASSERT_FALSE(focus->PrickPoints().empty());
    const float top = focus->dalgona->transform()->position().y + kCandyTop;
    for (const auto& mark : focus->PrickPoints()) {
        ASSERT_TRUE(mark);
        eng::Transform* dot = mark->transform()->GetChild(0);
        auto* filter = dot->gameObject()->GetComponent<eng::MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh);
        EXPECT_NEAR(dot->position().y + filter->mesh->boundsMin.y * dot->lossyScale().y, top, 0.002f);
    }

    focus->Finish();
    ASSERT_TRUE(s.RunUntil([&] { return won; }, 240));
    s.Frames(30);
    game::World* stage = s.Stage();
    EXPECT_TRUE(stage->victoryEffect->activeInHierarchy());
    EXPECT_EQ(stage->player->animator()->GetCurrentStateName(), "Dance");
    for (auto& guard : stage->workers) EXPECT_EQ(guard->animator()->GetCurrentStateName(), "Dance");
    // The player holds up the broken-out shape.
    eng::Transform* shape = focus->dalgona->shapePiece();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->parent(), stage->player->grabDalgonaPoint.Get());
    // The outer pieces lie back on the table, each moved out away from the gap the shape left.
    for (eng::Transform* piece : {focus->dalgona->leftPiece(), focus->dalgona->rightPiece()}) {
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->parent(), focus->dalgona->model()->transform()) << piece->gameObject()->name;
        auto* filter = piece->gameObject()->GetComponent<eng::MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh);
        const float meshSide = filter->mesh->boundsMin.x + filter->mesh->boundsMax.x;
        EXPECT_GT(piece->localPosition().x * meshSide, 0.0f) << piece->gameObject()->name;
    }
    EXPECT_EQ(CountAtLeast(s.log, eng::LogLevel::Error), 0u) << Describe(s.log, eng::LogLevel::Error);
}

// The win as the player sees it: each hand takes the outer piece on its side and carries it away
// (the hand stays on the piece all the way), then the player holds up the shape to the win camera,
// upright and facing it, big enough to read.
TEST(GameSceneTest, TheHandsCarryThePiecesAwayAndThePlayerHoldsUpTheShape) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::Focus* focus = s.FocusController();
    game::Dalgona* candy = focus->dalgona.Get();
    game::ReachingArms* arms = s.Stage()->player->reachingArms();
    ASSERT_NE(arms, nullptr);
    bool won = false;
    focus->WinAction += [&won] { won = true; };
    ASSERT_TRUE(s.ChooseShape(2));
    s.TraceOutline();
    eng::Transform* pieces[] = {candy->leftPiece(), candy->rightPiece()};
    const Vec3 laidAt[] = {pieces[0]->position(), pieces[1]->position()};
    focus->Finish();
    // The hand whose target carries each piece.
    auto handOf = [&](eng::Transform* target) {
        return target == arms->reachingTarget.Get() ? arms->reachingHand.Get() : arms->steadyingHand.Get();
    };
    float worstHold = 0, carriedOut[2] = {0, 0};
    int carried = 0;
    ASSERT_TRUE(s.RunUntil(
        [&] {
            for (eng::Transform* target : {focus->leftHand.Get(), focus->rightHand.Get()}) {
                const bool holding = pieces[0]->parent() == target || pieces[1]->parent() == target;
                if (!holding) continue;
                ++carried;
                worstHold = std::max(worstHold, glm::length(handOf(target)->position() - target->position()));
            }
            if (won) return true;
            for (int i = 0; i < 2; ++i)
                carriedOut[i] =
                    std::max(carriedOut[i], std::abs(pieces[i]->position().x) - std::abs(laidAt[i].x));
            return false;
        },
        300));
    EXPECT_GT(carried, 60) << "the hands did not carry the pieces";
    EXPECT_LT(worstHold, 0.02f) << "a hand lets go of the piece it carries";
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(carriedOut[i], 0.3f) << "piece " << i << " is not carried away sideways";

    s.Frames(60);  // the dance has taken the arms
    eng::Transform* shape = candy->shapePiece();
    ASSERT_NE(shape, nullptr);
    eng::Camera* cam = eng::Camera::main();
    const Vec3 toCamera = glm::normalize(cam->transform()->position() - shape->position());
    EXPECT_GT(glm::dot(shape->rotation() * Vec3(0, 1, 0), toCamera), 0.8f)
        << "the shape does not face the camera";
    EXPECT_GT((shape->rotation() * Vec3(0, 0, 1)).y, 0.7f) << "the shape is not held upright";
    // Its size on the screen, from its mesh's corners.
    const glm::vec4 box = ScreenBox(shape);
    const float left = box.x, lo = box.y, right = box.z, hi = box.w;
    EXPECT_GT(hi - lo, 0.06f * float(eng::Screen::height())) << "the held shape is too small to read";
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(right, float(eng::Screen::width()));
    EXPECT_GT(lo, 0.0f);
    EXPECT_LT(hi, float(eng::Screen::height()));
    // Held above the table, in the hand.
    EXPECT_GT(shape->position().y, 1.2f);
    EXPECT_LT(glm::length(shape->position() - arms->reachingHand->position()), 0.35f);
}

// NEXT on the win screen brings back the title with the hands resting on the candy's rim at once:
// they must not stay spread where they carried the outer pieces away, nor swing back in on the title.
TEST(GameSceneTest, BackOnTheTitleAfterAWinTheHandsRestAtOnce) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::Focus* focus = s.FocusController();
    game::Actor* player = s.Stage()->player.Get();
    game::ReachingArms* arms = player->reachingArms();
    ASSERT_NE(arms, nullptr);
    game::MainUI* ui = s.Get<game::MainUI>("MainScene/MainUI");
    ASSERT_TRUE(ui && ui->winScreen);
    // The hands in the player's own space, so that the seat's place does not count.
    auto hands = [&] {
        eng::Transform* root = player->transform();
        return std::make_pair(root->InverseTransformPoint(arms->reachingHand->position()),
                              root->InverseTransformPoint(arms->steadyingHand->position()));
    };
    s.Frames(66);
    const auto rest = hands();
    bool won = false;
    focus->WinAction += [&won] { won = true; };
    ASSERT_TRUE(s.ChooseShape(0));
    s.TraceOutline();
    focus->Finish();
    ASSERT_TRUE(s.RunUntil([&] { return won; }, 300));
    s.Seconds(2);  // the win screen is up
    ui->winScreen->NextAction.Invoke();
    float worst = 0;
    for (int frame = 0; frame < 75; ++frame) {
        s.Frames(1);
        const auto now = hands();
        worst =
            std::max({worst, glm::distance(now.first, rest.first), glm::distance(now.second, rest.second)});
    }
    EXPECT_LT(worst, 0.02f) << "the hands are not back in their rest on the title";
}

// A portrait screen is narrower than the tableau is wide: until the result card comes, the tableau
// is framed whole (both guards from their boots to their raised guns, no part of them cut off at an
// edge) and as large as that allows, with little of the wall above it. With the result screen up,
// the player's head, hands and the held shape stay clear of its card, the beaten players' panel and
// the house-ad panel.
TEST(GameSceneTest, PortraitWinFramesTheTableauThenLeavesTheHeldShapeClearOfTheResultScreen) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::Focus* focus = s.FocusController();
    game::World* stage = s.Stage();
    bool won = false;
    focus->WinAction += [&won] { won = true; };
    ASSERT_TRUE(s.ChooseShape(1));
    s.TraceOutline();
    focus->Finish();
    ASSERT_TRUE(s.RunUntil([&] { return won; }, 300));
    s.Seconds(0.8);
    const float W = float(eng::Screen::width()), H = float(eng::Screen::height());
    float top = 0;
    for (auto& guard : stage->workers) {
        const glm::vec4 box = HierarchyScreenBox(guard->transform());
        SCOPED_TRACE(guard->gameObject()->name);
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.z <= W && box.w <= H)
            << "cut off: " << box.x / W << ", " << box.y / H << " to " << box.z / W << ", " << box.w / H;
        top = std::max(top, box.w);
    }
    EXPECT_GT(top, 0.7f * H) << "the tableau leaves the top of the screen empty";

    s.Seconds(game::RoundTimeline::kWinScreenDelay + game::RoundTimeline::kResultViewTime);
    game::MainUI* ui = s.Get<game::MainUI>("MainScene/MainUI");
    ASSERT_TRUE(ui && ui->winScreen && ui->winScreen->gameObject()->activeInHierarchy());
    std::vector<glm::vec4> panels;
    for (const char* name : {"Card", "Opponents", "HouseAdNative"}) {
        eng::Transform* t = ui->winScreen->transform()->Find(name);
        ASSERT_NE(t, nullptr) << name;
        panels.push_back(eng::RectTransformUtility::GetScreenRect(t->gameObject()->rectTransform()));
        panels.back() += glm::vec4(0, 0, panels.back().x, panels.back().y);  // to left, bottom, right, top
    }
    game::ReachingArms* arms = stage->player->reachingArms();
    eng::Transform* head = s.Object(std::string(kStage) + "/Player/Hips/Torso/Head")->transform();
    const std::pair<const char*, glm::vec4> shown[] = {
        {"the held shape", ScreenBox(focus->dalgona->shapePiece())},
        {"the head", HierarchyScreenBox(head)},
        {"a hand", HierarchyScreenBox(arms->reachingHand.Get())},
        {"a hand", HierarchyScreenBox(arms->steadyingHand.Get())}};
    for (const auto& [what, box] : shown) {
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.z <= W && box.w <= H) << what << " off the screen";
        for (size_t i = 0; i < panels.size(); ++i)
            EXPECT_FALSE(Overlap(box, panels[i])) << what << " under panel " << i;
    }
}

// The outcome's tableau as framed on each screen shape. Until the result card comes, the guards,
// the player and the candy are seen whole and fill most of the screen's height (a tableau as wide
// as the table leaves bands of empty wall and floor on a portrait screen; one framed for the result
// card's place leaves a band of wall on a landscape one). With the result
// screen up, the player's head (and on a win the held shape and both hands) stays clear of the
// card, the beaten players, the house-ad panel and the next button, and the player is not
// squeezed into a thin band between them.
class GameSceneOutcomeTest : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(GameSceneOutcomeTest, TheTableauFillsItsPartOfTheScreenAndStaysClearOfTheResultScreen) {
    const auto [w, h, won] = GetParam();
    GameScene s(w, h);
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::Focus* focus = s.FocusController();
    game::World* stage = s.Stage();
    bool done = false;
    focus->WinAction += [&done] { done = true; };
    focus->LoseAction += [&done] { done = true; };
    ASSERT_TRUE(s.ChooseShape(1));
    if (won) s.TraceOutline();
    focus->Finish();
    ASSERT_TRUE(s.RunUntil([&] { return done; }, 400));
    s.Seconds(won ? 0.8 : 1.4);
    const float W = float(w), H = float(h);
    const std::string st = std::string(kStage) + "/";
    // The figures and the candy, seen whole (the table may run off the screen's edges), fill this
    // much of the screen's height at least; less for a portrait win, whose dancing guards with their
    // guns raised out to the sides are wider than anything else and bind on so narrow a screen.
    const float least = won && h > w ? 0.6f : 0.75f;
    glm::vec4 all(1e9f, 1e9f, -1e9f, -1e9f);
    for (const char* part : {"GuardLeft", "GuardRight", "Player", "Tin"}) {
        const glm::vec4 b = HierarchyScreenBox(s.Object(st + part)->transform());
        const float m = 0.01f * W;  // not touching an edge either
        EXPECT_TRUE(b.x >= m && b.y >= m && b.z <= W - m && b.w <= H - m)
            << part << " cut off: " << b.x / W << ", " << b.y / H << " to " << b.z / W << ", " << b.w / H;
        all =
            glm::vec4(std::min(all.x, b.x), std::min(all.y, b.y), std::max(all.z, b.z), std::max(all.w, b.w));
    }
    EXPECT_GT((std::min(all.w, H) - std::max(all.y, 0.0f)) / H, least)
        << "the tableau leaves bands of the screen empty: " << all.y / H << " to " << all.w / H;

    s.Seconds((won ? game::RoundTimeline::kWinScreenDelay : game::RoundTimeline::kLoseScreenDelay) +
              game::RoundTimeline::kResultViewTime);
    game::MainUI* ui = s.Get<game::MainUI>("MainScene/MainUI");
    ASSERT_TRUE(ui && ui->winScreen && ui->loseScreen);
    eng::Transform* screen = won ? ui->winScreen->transform() : ui->loseScreen->transform();
    ASSERT_TRUE(screen->gameObject()->activeInHierarchy());
    std::vector<glm::vec4> panels;
    for (const char* name : {"Card", "Opponents", "HouseAdNative", "NextButton"}) {
        eng::Transform* t = screen->Find(name);
        if (!t) continue;
        panels.push_back(eng::RectTransformUtility::GetScreenRect(t->gameObject()->rectTransform()));
        panels.back() += glm::vec4(0, 0, panels.back().x, panels.back().y);
    }
    ASSERT_GE(panels.size(), 3u);
    std::vector<std::pair<const char*, glm::vec4>> shown{
        {"the head", HierarchyScreenBox(s.Object(st + "Player/Hips/Torso/Head")->transform())}};
    if (won) {
        game::ReachingArms* arms = stage->player->reachingArms();
        shown.push_back({"the held shape", ScreenBox(focus->dalgona->shapePiece())});
        shown.push_back({"a hand", HierarchyScreenBox(arms->reachingHand.Get())});
        shown.push_back({"a hand", HierarchyScreenBox(arms->steadyingHand.Get())});
    }
    for (const auto& [what, box] : shown) {
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.z <= W && box.w <= H) << what << " off the screen";
        for (size_t i = 0; i < panels.size(); ++i)
            EXPECT_FALSE(Overlap(box, panels[i])) << what << " under panel " << i;
    }
    const glm::vec4 figure = HierarchyScreenBox(stage->player->transform());
    EXPECT_GT((figure.w - figure.y) / H, 0.2f) << "the player is squeezed between the panels";
}

INSTANTIATE_TEST_SUITE_P(ScreensAndOutcomes, GameSceneOutcomeTest,
                         ::testing::Combine(::testing::Values(1080), ::testing::Values(1920),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<2>(info.param) ? "Win" : "Lose") + "_" +
                                    std::to_string(std::get<0>(info.param)) + "x" +
                                    std::to_string(std::get<1>(info.param));
                         });
INSTANTIATE_TEST_SUITE_P(Landscape, GameSceneOutcomeTest,
                         ::testing::Combine(::testing::Values(1920), ::testing::Values(1080),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<2>(info.param) ? "Win" : "Lose") + "_" +
                                    std::to_string(std::get<0>(info.param)) + "x" +
                                    std::to_string(std::get<1>(info.param));
                         });

class GameSceneShapeTest : public ::testing::TestWithParam<int> {};

// Corners cost a careful player some of the outline (near a corner the earlier segment takes the
// touch), and the candy's top face lies a little nearer the camera than the pointer's plane; every
// shape must still be comfortably winnable by tracing its outline once.
TEST_P(GameSceneShapeTest, OneCarefulTraceOfTheOutlineIsEnoughToWin) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    ASSERT_TRUE(s.ChooseShape(GetParam()));
    s.TraceOutline();
    EXPECT_GT(s.FocusController()->Progress(), 0.85f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameSceneShapeTest, ::testing::Values(1, 2, 3, 4));

class GameSceneReachTest : public ::testing::TestWithParam<int> {};

// Wherever a shape puts the needle on its outline, the hand holds the needle and the arm stays on the
// body: the shoulder never leaves its place on the torso (the body leans for far points instead), and
// the elbow bends down and out, never up over the candy.
TEST_P(GameSceneReachTest, TheHandHoldsTheNeedleAndTheShoulderStaysOnTheBodyAtEveryOutlinePoint) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::ReachingArms* arms = s.Stage()->player->reachingArms();
    ASSERT_NE(arms, nullptr);
    eng::Transform* shoulder = arms->reachingShoulder.Get();
    eng::Transform* elbow = arms->reachingElbow.Get();
    eng::Transform* hand = arms->reachingHand.Get();
    eng::Transform* torso = arms->body.Get();
    // The shoulder's socket, in the torso's space, as authored.
    const Vec3 socket = torso->InverseTransformPoint(shoulder->position());
    ASSERT_TRUE(s.ChooseShape(GetParam()));
    game::Focus* focus = s.FocusController();
    const auto& points = focus->PathPoints();
    ASSERT_GE(points.size(), 3u);
    eng::Transform* tip = focus->needle->Tip();
    eng::Transform* needleBody = tip->GetChild(0);

    eng::Input::InjectPointerDown(GameScene::Pixel(points[0]->position()));
    s.Frames(45);  // the glide to the finger
    float worstSocket = 0, worstGrip = 0, mostLean = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3 point = points[i]->position();
        eng::Input::InjectPointerMove(GameScene::Pixel(point));
        s.Frames(2);
        SCOPED_TRACE("outline point " + std::to_string(i));
        ASSERT_LT(glm::length(glm::vec2(tip->position().x - point.x, tip->position().z - point.z)), 0.01f)
            << "the needle is not on the point";
        worstSocket =
            std::max(worstSocket, glm::length(shoulder->position() - torso->TransformPoint(socket)));
        const Vec3 shaftTop = tip->position() + needleBody->up() * kNeedleLength;
        worstGrip = std::max(worstGrip, SegmentDistance(hand->position(), tip->position(), shaftTop));
        mostLean = std::max(mostLean, arms->Lean());
        // The elbow hangs below the line from the shoulder to the hand.
        const Vec3 a = shoulder->position(), b = hand->position();
        const float t = glm::dot(elbow->position() - a, b - a) / glm::dot(b - a, b - a);
        EXPECT_LE(elbow->position().y, a.y + (b.y - a.y) * t + 1e-3f);
    }
    eng::Input::InjectPointerUp(GameScene::Pixel(points[0]->position()));
    s.Frames(1);
    EXPECT_LT(worstSocket, 0.005f) << "the shoulder comes off the body";
    EXPECT_LT(worstGrip, 0.02f) << "the hand does not reach the needle";
    EXPECT_GT(mostLean, 1.0f) << "far points should make the body lean in";
    EXPECT_LE(mostLean, arms->maxLean + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameSceneReachTest, ::testing::Values(0, 1, 2, 3, 4));

TEST(GameSceneTest, GivingUpBurstsTheCandyAndTheGuardFires) {
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::Focus* focus = s.FocusController();
    bool lost = false;
    focus->LoseAction += [&lost] { lost = true; };
    ASSERT_TRUE(s.ChooseShape(2));
    focus->Finish();
    ASSERT_TRUE(s.RunUntil([&] { return lost; }, 300));
    EXPECT_GT(focus->dalgona->LastShatterFragments(), 0);

    // The attacker turns to the player, who turned to it: they face each other.
    game::World* stage = s.Stage();
    game::Actor* player = stage->player.Get();
    game::Actor* attacker = stage->workers[1].Get();
    Vec3 toPlayer = player->transform()->position() - attacker->transform()->position();
    toPlayer.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toPlayer), attacker->transform()->forward()),
              std::cos(glm::radians(12.0f)));
    EXPECT_GT(glm::dot(glm::normalize(-toPlayer), player->transform()->forward()),
              std::cos(glm::radians(12.0f)));

    s.Frames(30);
    EXPECT_EQ(attacker->animator()->GetCurrentStateName(), "Attack");
    EXPECT_TRUE(attacker->weapon()->fireEffect->isPlaying());
    s.Frames(60);  // the player is hit a second after the outcome, and bleeds 0.2 s later
    EXPECT_EQ(player->animator()->GetCurrentStateName(), "Death");
    ASSERT_NE(player->bloodEffect(), nullptr);
    EXPECT_TRUE(player->bloodEffect()->activeInHierarchy());
    EXPECT_EQ(CountAtLeast(s.log, eng::LogLevel::Error), 0u) << Describe(s.log, eng::LogLevel::Error);
}

// A burst candy's fragments land on the table and come to rest there within three seconds: a
// fragment that does not settle keeps every fragment touching it awake, and the physics then works
// on every frame the lose screen stays up. Each case is a shape and a seed of the burst; the first
// ones each left a splinter that spun for good while every fragment had a body, the later ones a
// pile that crept and rocked for seconds, or a fragment knocked onto the floor that rocked or spun
// there on its edge.
class GameSceneBurstTest : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

TEST_P(GameSceneBurstTest, TheFragmentsComeToRestWithinThreeSeconds) {
    const auto [shape, seed] = GetParam();
    GameScene s;
    ASSERT_TRUE(s.loaded) << s.error;
    s.Settle();
    game::Focus* focus = s.FocusController();
    bool burst = false;
    focus->dalgona->ShatterAction += [&burst](int) { burst = true; };
    ASSERT_TRUE(s.ChooseShape(shape));
    eng::Random::InitState(seed);
    focus->Finish();
    ASSERT_TRUE(s.RunUntil([&] { return burst; }, 300));
    s.Seconds(3);
    int bodies = 0;
    for (auto& r : s.world.Roots()) {
        if (!r->IsAlive() || r->name.find("_fragment_") == std::string::npos) continue;
        if (auto* body = r->GetComponent<eng::Rigidbody>(); body && body->enabled()) {  // splinters: none
            ++bodies;
            const auto* mesh = r->GetComponent<eng::MeshFilter>()->mesh.get();
            const Vec3 size = mesh->boundsMax - mesh->boundsMin;
            EXPECT_TRUE(body->IsSleeping()) << r->name << " (" << size.x << " x " << size.y << " x " << size.z
                                            << ") still moves at " << glm::length(body->velocity())
                                            << " m/s, " << glm::length(body->angularVelocity()) << " rad/s";
        }
    }
    EXPECT_GE(bodies, 10);
}

INSTANTIATE_TEST_SUITE_P(ShapesAndSeeds, GameSceneBurstTest,
                         ::testing::Values(std::tuple{1, 1u}, std::tuple{2, 2u}, std::tuple{3, 1u},
                                           std::tuple{3, 6u}, std::tuple{4, 1u}, std::tuple{4, 6u}));

}  // namespace
