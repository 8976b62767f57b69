#pragma once
// A small game stage built in code for the gameplay suites: flat square candies, a needle with its
// tip, the player's arms, hands and poses, two workers, a pool for the effects and either a fixed
// camera looking straight down at the candy or the chasing camera rig with the five view presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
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
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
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

Json Xyz(const Vec3& v);

/// Registers a candy model template under a content path: shape piece (child 0, with an authored
/// offset the candy must keep), left and right pieces (children 1 and 2, authored away from the
/// origin, which the candy puts back at it), each a flat builtin cube, and "Path" with a point per
/// outline corner.
std::shared_ptr<eng::TemplateAsset> PutCandyTemplate(const std::string& path, const Outline& outline);

/// An animator controller whose default state is "Idle", with a state per trigger the actors use.
void PutActorController(const std::string& path);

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

Json Cloner(const std::string& name, const std::string& target, const std::vector<Vec3>& pose);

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
Json StageObject(const StageOptions& o);

/// The other roots a stage needs: the effect pool and, without the rig, the fixed camera.
Json SupportObjects(const StageOptions& o);

/// A world holding the stage, with handles to its parts and helpers to drive time and the pointer.
struct StageFixture : testsupport::WorldFixture {
    explicit StageFixture(StageOptions options = {});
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
