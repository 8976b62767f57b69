/*
 * Checks how a camera unit shapes a rig of unit, pivot and camera: from presets, by glides between
 * them, by following a target and by fitting a subject into part of the screen. Rigs are built as
 * JSON, instantiated into a test world, driven by calls on the unit and stepped by frames; the
 * fitting is also called directly, without a rig. The unit's getters show a call's effect at once,
 * while pivot and camera are read after a frame has run. Times rest on 60 frames a second, so 30
 * frames are half of a one-second glide. Screen size outlives a test, so tests that change it put
 * it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "framework/scene/ChasingCameraUnit.h"
#include "support/TestSupport.h"

using eng::Json;
using eng::LogLevel;
using eng::Vec3;
using eng::Vec4;
using fw::ChasingCameraUnit;
using fw::ChasingCameraUnitValueInfo;

namespace {

// The four values that make up a view, gathered so that a whole view can be compared or mixed in
// one call.
struct View {
    float height, length;
    Vec3 angles, offset;
};
// The x angle of 350 against kB's 10 makes the way a glide treats angles visible: plain numbers
// pass through 180 at half way, a shortest turn would pass through 360.
const View kA{1, 5, {350, 0, 0}, {0, 0, 0}};
const View kB{3, 9, {10, 20, 0}, {1, 0, 0}};
const View kC{0, 2, {90, 0, 0}, {0, 1, 0}};

// Braced lists of string-keyed pairs become JSON objects, while the bare number lists of Angles
// and Offset become arrays.
Json Preset(const char* name, const View& v) {
    return {{"Name", name},
            {"Height", v.height},
            {"Length", v.length},
            {"Angles", {v.angles.x, v.angles.y, v.angles.z}},
            {"Offset", {v.offset.x, v.offset.y, v.offset.z}}};
}

/// A rig (unit, pivot, camera) with presets A, B, C unless the test gives other unit fields.
Json RigData(Json unitFields = Json::object()) {
    Json unit = {{"type", "ChasingCameraUnit"},
                 {"valueInfos", Json::array({Preset("A", kA), Preset("B", kB), Preset("C", kC)})}};
    // update replaces whole keys, so a test that passes valueInfos gets just its own presets and
    // not A, B, C with its own added.
    unit.update(unitFields);
    // The lists are wrapped in Json::array because a bare braced list of string-keyed pairs would
    // be read as an object. The position (1, 0, 1) is the start that the chase tests count from.
    return {
        {"name", "Rig"},
        {"transform", {{"position", {1, 0, 1}}}},
        {"components", Json::array({unit})},
        {"children", Json::array({{{"name", "Pivot"}, {"children", Json::array({{{"name", "Camera"}}})}}})}};
}

// Members are constructed in declaration order, so the world in w exists before SetUp instantiates
// a rig into it.
class ChasingCameraUnitTest : public ::testing::Test {
  protected:
    void SetUp() override { Make(); }
    // An ASSERT here leaves just this function, but as Make runs inside SetUp, gtest then skips
    // the test body, so tests may use rig and unit without checking them again.
    void Make(Json unitFields = Json::object()) {
        rig = eng::Instantiate(*eng::TemplateAsset::FromData(RigData(std::move(unitFields))));
        ASSERT_NE(rig, nullptr);
        unit = rig->GetComponent<ChasingCameraUnit>();
        ASSERT_NE(unit, nullptr);
    }
    View Now() const { return {unit->Height(), unit->Length(), unit->Angles(), unit->Offset()}; }
    // Angles get ten times the tolerance because they are degrees in the tens and hundreds: with
    // 1e-3 for the lengths, angles may be off by 1e-2.
    static void ExpectView(const View& got, const View& want, float tolerance = 1e-5f) {
        EXPECT_NEAR(got.height, want.height, tolerance);
        EXPECT_NEAR(got.length, want.length, tolerance);
        EXPECT_LT(glm::distance(got.angles, want.angles), tolerance * 10);
        EXPECT_LT(glm::distance(got.offset, want.offset), tolerance);
    }
    // Mixes each component as a plain number, with no shortest way for the angles. Half way from
    // kA to kB is height 2, length 7, angles (180, 10, 0) and offset (0.5, 0, 0).
    static View Mix(const View& a, const View& b, float t) {
        return {a.height + (b.height - a.height) * t, a.length + (b.length - a.length) * t,
                a.angles + (b.angles - a.angles) * t, a.offset + (b.offset - a.offset) * t};
    }

    testsupport::WorldFixture w;
    eng::GameObject* rig = nullptr;
    ChasingCameraUnit* unit = nullptr;
};

TEST_F(ChasingCameraUnitTest, PresetZeroAppliesAtCreationAndShapesTheRigEachFrame) {
    // No frame has run yet: the preset's values are already in the unit when instantiation
    // returns.
    ExpectView(Now(), kA);
    w.Frames(1);
    EXPECT_EQ(unit->Pivot()->localPosition(), Vec3(0, kA.height, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 instead of the components with each other.
    EXPECT_GT(std::abs(glm::dot(unit->Pivot()->localRotation(), eng::EulerToQuat(kA.angles))), 1 - 1e-6f);
    // The camera sits Length behind the pivot on local z, with the offset added: for kA that is
    // (0, 0, -5).
    EXPECT_EQ(unit->CameraTransform()->localPosition(), kA.offset + Vec3(0, 0, -kA.length));
    unit->SetHeight(4);
    unit->SetOffset({0, 0, 2});
    w.Frames(1);
    EXPECT_EQ(unit->Pivot()->localPosition(), Vec3(0, 4, 0));
    // Offset and length share the z axis: 2 forward and 5 back leave the camera at -3.
    EXPECT_EQ(unit->CameraTransform()->localPosition(), Vec3(0, 0, 2 - kA.length));
}

TEST_F(ChasingCameraUnitTest, PresetsApplyAtOnceByNameIndexOrValue) {
    unit->ChangeValue(std::string("C"));
    ExpectView(Now(), kC);
    // The cast picks the overload that takes an index; index 1 is B, as presets count from 0.
    unit->ChangeValue(uint16_t(1));
    ExpectView(Now(), kB);
    fw::ChasingCameraUnitValueInfo v;
    v.Name = "ignored";
    v.Height = 7;
    unit->ChangeValue(v);
    // Just Height was set on the value, so length 10, angles (15, -40, 0) and the zero offset are
    // the defaults of ChasingCameraUnitValueInfo. A value passed directly is not looked up, so its
    // name has no effect.
    ExpectView(Now(), {7, 10, {15, -40, 0}, {0, 0, 0}});
}

/// A call with a lookup that fails, and the message it must log.
struct MissCase {
    const char* name;
    // Takes the unit as an argument because the cases are created before any fixture has built
    // one.
    std::function<void(ChasingCameraUnit&)> call;
    const char* message;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of MissCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const MissCase& c, std::ostream* os) {
    *os << c.name;
}
class ChasingCameraUnitMissTest : public ChasingCameraUnitTest,
                                  public ::testing::WithParamInterface<MissCase> {};

TEST_P(ChasingCameraUnitMissTest, LogsTheKeyAndLeavesTheViewAndTheGlideAlone) {
    // The failing call comes in the middle of a running glide, so that a miss which stopped or
    // restarted the glide would show in the view.
    unit->ChangeValueWithAnim(std::string("B"), 1.0f);
    w.Frames(30);
    const View before = Now();
    // Capturing starts after the glide does, so the one line counted below can come just from the
    // failing call.
    eng::LogCapture log;
    GetParam().call(*unit);
    EXPECT_TRUE(log.Contains(LogLevel::Info, GetParam().message)) << GetParam().message;
    EXPECT_EQ(log.Lines().size(), 1u);
    ExpectView(Now(), before);
    // 0.5 s and 0.6 s make 1.1 s, past the end of the one-second glide. Had the miss stopped it,
    // the view would still be half way.
    w.Seconds(0.6);
    ExpectView(Now(), kB);  // the glide went on
}

// With three presets, index 3 is the first one past the end and 65535 is the largest value a
// uint16_t holds. The case names use underscores because gtest allows just letters, digits and
// underscores in them.
INSTANTIATE_TEST_SUITE_P(
    Lookups, ChasingCameraUnitMissTest,
    ::testing::Values(MissCase{"name", [](ChasingCameraUnit& u) { u.ChangeValue(std::string("Nope")); },
                               "ChasingCameraUnit: key was not found. (Nope)"},
                      MissCase{"name_with_anim",
                               [](ChasingCameraUnit& u) { u.ChangeValueWithAnim(std::string("Win")); },
                               "ChasingCameraUnit: key was not found. (Win)"},
                      MissCase{"index", [](ChasingCameraUnit& u) { u.ChangeValue(uint16_t(3)); },
                               "ChasingCameraUnit: index was out of range. (3)"},
                      MissCase{"index_with_anim",
                               [](ChasingCameraUnit& u) { u.ChangeValueWithAnim(uint16_t(65535), 0.5f); },
                               "ChasingCameraUnit: index was out of range. (65535)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChasingCameraUnitTest, AGlideWithoutATimeTakesTheUnitsAnimTime) {
    // The frame counts below assume a default of one second; if the default changes, this stops
    // the test before they fail confusingly.
    ASSERT_EQ(unit->animTime, 1.0f);
    unit->ChangeValueWithAnim(std::string("B"));
    ExpectView(Now(), kA);  // the first step is the start
    w.Frames(30);
    ExpectView(Now(), Mix(kA, kB, 0.5f), 1e-3f);
    // 61 frames in all, one more than the 60 of the glide, so the comparison falls after its end.
    w.Frames(31);
    ExpectView(Now(), kB);
}

TEST_F(ChasingCameraUnitTest, TheUnitsOwnAnimTimeAndCurveAreTheDefaults) {
    // Both defaults are changed before the glide starts, so the values expected below cannot come
    // from the one-second default.
    unit->animTime = 2;
    unit->animCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
    unit->ChangeValueWithAnim(std::string("B"));
    w.Frames(30);  // a quarter of the 2 s
    const float eased = unit->animCurve.Evaluate(0.25f);
    // Makes sure the eased value is clearly apart from the 0.25 of a straight line; otherwise the
    // next check would also pass with the curve ignored.
    ASSERT_LT(eased, 0.2f);
    ExpectView(Now(), Mix(kA, kB, eased), 1e-3f);
    // A curve given by the caller wins over the unit's.
    const eng::AnimationCurve linear = eng::AnimationCurve::Linear(0, 0, 1, 1);
    // Returns to A at once, so the next glide starts from kA and not from the point the first one
    // reached.
    unit->ChangeValue(std::string("A"));
    // The call's 1 s has to win over the unit's 2 s as well: 15 frames are a quarter of 1 s, which
    // the linear curve leaves at 0.25. The curve is passed by address, and the local outlives the
    // frames that follow.
    unit->ChangeValueWithAnim(std::string("B"), 1.0f, &linear);
    w.Frames(15);
    ExpectView(Now(), Mix(kA, kB, 0.25f), 1e-3f);
}

TEST_F(ChasingCameraUnitTest, ASecondGlideStartsFromTheValuesReached) {
    unit->ChangeValueWithAnim(std::string("B"), 1.0f);
    w.Frames(30);
    const View reached = Now();
    ExpectView(reached, Mix(kA, kB, 0.5f), 1e-3f);
    unit->ChangeValueWithAnim(std::string("C"), 1.0f);
    // Starting the second glide must not move the view: a glide that began from preset A or B
    // would jump here.
    ExpectView(Now(), reached);
    w.Frames(30);
    // Mixed from the values reached, not from a preset: height goes from about 2 towards 0 and is
    // about 1 half way.
    ExpectView(Now(), Mix(reached, kC, 0.5f), 1e-3f);
    w.Frames(31);
    ExpectView(Now(), kC);
    // Runs on well past the end to show that the replaced glide towards B does not come back.
    w.Seconds(1.0);
    ExpectView(Now(), kC);
}

TEST_F(ChasingCameraUnitTest, AnInstantChangeStopsAGlide) {
    unit->ChangeValueWithAnim(std::string("B"), 1.0f);
    // 18 frames are 0.3 s, so 0.7 s of the glide are still to come when the instant change is
    // made.
    w.Frames(18);
    unit->ChangeValue(std::string("C"));
    ExpectView(Now(), kC);
    // Longer than what was left of the glide, which would have carried the view to B if it were
    // still running.
    w.Seconds(1.2);
    ExpectView(Now(), kC);
}

TEST_F(ChasingCameraUnitTest, AnglesGlideAsPlainNumbersWithoutWrapping) {
    fw::ChasingCameraUnitValueInfo ten;
    ten.Angles = {10, 0, 0};
    unit->ChangeValueWithAnim(ten, 1.0f);  // from 350
    w.Frames(30);
    // Half way between 350 and 10 as plain numbers; turning the short way through 360 would never
    // come near 180.
    EXPECT_NEAR(unit->Angles().x, 180.0f, 1.0f);
    w.Frames(31);
    // Compared exactly: at its end the glide has to hold the target's value itself, not a sum that
    // comes close to it.
    EXPECT_EQ(unit->Angles().x, 10.0f);
}

/// Times that apply the preset inside the call.
struct InstantRigCase {
    float callTime;
    float unitTime;
};
class ChasingCameraUnitInstantTest : public ChasingCameraUnitTest,
                                     public ::testing::WithParamInterface<InstantRigCase> {};

// The check follows the call with no frame between them. A negative call time is instant even
// though the unit's own time is 1; the cases with a call time of 0 are paired with unit times of 0
// and below.
TEST_P(ChasingCameraUnitInstantTest, AppliesThePresetAtOnce) {
    unit->animTime = GetParam().unitTime;
    unit->ChangeValueWithAnim(std::string("B"), GetParam().callTime);
    ExpectView(Now(), kB);
}

INSTANTIATE_TEST_SUITE_P(Times, ChasingCameraUnitInstantTest,
                         ::testing::Values(InstantRigCase{-1, 1}, InstantRigCase{-0.001f, 1},
                                           InstantRigCase{0, 0}, InstantRigCase{0, -2}));

TEST_F(ChasingCameraUnitTest, FollowsTheTargetOnTheChaseAxesOnly) {
    eng::GameObject* target = eng::GameObject::Create("Target");
    target->transform()->SetPosition({5, 7, -3});
    // chaseAxis is a set of flags kept as an int, hence the casts; flags are joined with a bitwise
    // or.
    unit->chaseAxis = int(fw::ChaseAxis::Y);
    unit->SetTarget(target->transform());
    w.Frames(1);
    // Just y is taken from the target's (5, 7, -3); x and z keep the rig's starting 1.
    EXPECT_EQ(rig->transform()->position(), Vec3(1, 7, 1));
    target->transform()->SetPosition({2, -1, 3});
    w.Frames(1);
    EXPECT_EQ(rig->transform()->position(), Vec3(1, -1, 1));
    unit->chaseAxis = int(fw::ChaseAxis::X) | int(fw::ChaseAxis::Z);
    w.Frames(1);
    // y stays at -1, where the earlier chase left it: an axis that is no longer chased keeps its
    // last value and does not return to its start.
    EXPECT_EQ(rig->transform()->position(), Vec3(2, -1, 3));
}

TEST_F(ChasingCameraUnitTest, FollowsATargetThatMovesLaterInTheSameFrame) {
    // Moves the target by one unit in each Update, so a rig that followed a frame behind would be
    // off by a whole unit, far more than rounding.
    struct Mover : eng::Behaviour {
        void Update() override { transform()->SetPosition(transform()->position() + Vec3(1, 0, 0)); }
    };
    eng::GameObject* target = eng::GameObject::Create("Target");
    target->AddComponent<Mover>();
    unit->SetTarget(target->transform());
    w.Frames(3);
    // Equality after the frame means that the unit reads the target's position once the target's
    // Update has run. Following earlier in the frame would leave the rig at the previous position.
    EXPECT_EQ(rig->transform()->position(), target->transform()->position());
}

TEST_F(ChasingCameraUnitTest, ChaseTargetWithAnimGlidesOntoTheTargetThenSticks) {
    eng::GameObject* target = eng::GameObject::Create("Target");
    target->transform()->SetPosition({9, 0, 1});
    unit->ChaseTargetWithAnim(target->transform(), 1.0f);
    // The target is set by the call itself, not when the glide arrives.
    EXPECT_EQ(unit->Target(), target->transform());
    w.Frames(30);
    // x goes from 1 to 9, so half way is 5. One frame covers 8/60, about 0.13, so the tolerance
    // allows for being one frame out.
    EXPECT_NEAR(rig->transform()->position().x, 5.0f, 0.15f);
    w.Frames(31);
    EXPECT_LT(glm::distance(rig->transform()->position(), Vec3(9, 0, 1)), 1e-4f);
    // A jump after the glide has landed: the rig must be there after one frame, which shows that
    // it now sticks to the target and no longer glides.
    target->transform()->SetPosition({-2, 3, 4});
    w.Frames(1);
    EXPECT_LT(glm::distance(rig->transform()->position(), Vec3(-2, 3, 4)), 1e-4f);
}

TEST_F(ChasingCameraUnitTest, InitPlacesTheUnitAndAppliesPresetZero) {
    // Leaves a glide running, so that Init has to end it as well as apply preset A.
    unit->ChangeValueWithAnim(std::string("B"), 1.0f);
    w.Frames(10);
    unit->Init({4, 5, 6});
    EXPECT_EQ(rig->transform()->position(), Vec3(4, 5, 6));
    ExpectView(Now(), kA);
    // Outlasts the rest of the old glide, which would otherwise have pulled the view away to B.
    w.Seconds(1.1);
    ExpectView(Now(), kA);
}

TEST_F(ChasingCameraUnitTest, ARemovedCameraOrPivotIsLetGo) {
    eng::Destroy(unit->CameraTransform()->gameObject());
    w.Frames(2);
    // The getter must read null after the object is gone; a kept pointer would dangle and be
    // written through in later frames.
    EXPECT_EQ(unit->CameraTransform(), nullptr);
    ASSERT_NE(unit->Pivot(), nullptr);
    // With no camera left, the unit still places the pivot.
    EXPECT_EQ(unit->Pivot()->localPosition(), Vec3(0, kA.height, 0));
    eng::Destroy(unit->Pivot()->gameObject());
    w.Frames(2);
    EXPECT_EQ(unit->Pivot(), nullptr);
}

TEST(ChasingCameraUnitCreationTest, WithoutPresetsItLogsIndexZeroAndKeepsItsValues) {
    testsupport::WorldFixture w;
    // Set up before the rig, because the message is logged while the rig is being created; that is
    // also why this test does not use the fixture, whose SetUp builds a rig first.
    eng::LogCapture log;
    // height and length are fields of the unit itself, unlike the capitalised keys of a preset. A
    // preset at index 0 would have overwritten them at creation.
    Json data = RigData({{"valueInfos", Json::array()}, {"height", 4}, {"length", 6}});
    eng::GameObject* rig = eng::Instantiate(*eng::TemplateAsset::FromData(data));
    ASSERT_NE(rig, nullptr);
    auto* unit = rig->GetComponent<ChasingCameraUnit>();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ChasingCameraUnit: index was out of range. (0)"));
    EXPECT_EQ(unit->Height(), 4.0f);
    EXPECT_EQ(unit->Length(), 6.0f);
    EXPECT_EQ(unit->Angles(), Vec3(15, -40, 0));
}

// Views for wider screens. Preset "W" has one from 1.2 and one from 2.0 (listed in that order
// reversed: the order must not matter), "N" has none. The test rig has no camera component, so the
// screen's shape decides.
const View kWide{0.5f, 3, {40, 10, 0}, {0.2f, 0, 0}};
const View kUltraWide{0.2f, 2.5f, {30, 20, 0}, {0.4f, 0.1f, 0}};

Json AspectView(float minAspect, const View& v) {
    Json j = Preset("", v);
    // Drops the empty name that Preset wrote, since a view inside AspectValues is chosen by
    // MinAspect and not by name.
    j.erase("Name");
    j["MinAspect"] = minAspect;
    return j;
}

class ChasingCameraUnitAspectTest : public ChasingCameraUnitTest {
  protected:
    // Replaces the base SetUp instead of calling it, so one rig is built, with W at index 0 and N
    // at index 1.
    void SetUp() override {
        Json wide = Preset("W", kA);
        wide["AspectValues"] = Json::array({AspectView(2.0f, kUltraWide), AspectView(1.2f, kWide)});
        Make({{"valueInfos", Json::array({wide, Preset("N", kB)})}});
    }
    void TearDown() override { eng::Screen::SetSize(savedW, savedH); }
    // Read when the fixture is constructed, before a test can change the screen. TearDown runs
    // even after a failed ASSERT, so the size is restored then too.
    const int savedW = eng::Screen::width(), savedH = eng::Screen::height();
};

struct AspectCase {
    const char* name;
    int w, h;
    const char* preset;
    View want;
};
void PrintTo(const AspectCase& c, std::ostream* os) {
    *os << c.name;
}
class ChasingCameraUnitAspectCaseTest : public ChasingCameraUnitAspectTest,
                                        public ::testing::WithParamInterface<AspectCase> {};

TEST_P(ChasingCameraUnitAspectCaseTest, APresetAtOnceOrGlidingTakesTheViewOfTheScreensAspect) {
    const AspectCase& c = GetParam();
    eng::Screen::SetSize(c.w, c.h);
    // The size is set before the preset is applied, so this checks the choice made in the call
    // itself, with no frame run.
    unit->ChangeValue(std::string(c.preset));
    ExpectView(Now(), c.want);
    // Moves to the other preset first, so that the glide has a distance to cover. Comparing with a
    // std::string compares the text and not the pointers.
    unit->ChangeValue(std::string(c.preset == std::string("W") ? "N" : "W"));
    unit->ChangeValueWithAnim(std::string(c.preset), 0.5f);
    w.Seconds(0.6);
    ExpectView(Now(), c.want);
}

// The view with the greatest bound reached wins, and the bound itself counts: 1.199 stays with the
// preset, 1.2 takes kWide, and 2560/1080, about 2.37, passes both bounds and takes kUltraWide. N
// has no views and keeps its own values on a wide screen.
INSTANTIATE_TEST_SUITE_P(Screens, ChasingCameraUnitAspectCaseTest,
                         ::testing::Values(AspectCase{"portrait", 1080, 1920, "W", kA},
                                           AspectCase{"square", 1000, 1000, "W", kA},
                                           AspectCase{"just_under_the_bound", 1199, 1000, "W", kA},
                                           AspectCase{"on_the_bound", 1200, 1000, "W", kWide},
                                           AspectCase{"landscape", 1920, 1080, "W", kWide},
                                           AspectCase{"ultra_wide", 2560, 1080, "W", kUltraWide},
                                           AspectCase{"landscape_without_views", 1920, 1080, "N", kB}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChasingCameraUnitAspectTest, AHeldPresetFollowsTheScreenUntilAValueIsSetByHand) {
    eng::Screen::SetSize(1080, 1920);
    unit->ChangeValue(std::string("W"));
    // No call on the unit follows the resize; the frame alone has to bring in the wide view.
    eng::Screen::SetSize(1920, 1080);
    w.Frames(1);
    ExpectView(Now(), kWide);
    EXPECT_EQ(unit->CameraTransform()->localPosition(), kWide.offset + Vec3(0, 0, -kWide.length))
        << "the rig takes the new view in the same frame";
    eng::Screen::SetSize(1080, 1920);
    w.Frames(1);
    ExpectView(Now(), kA);
    // A glide heads for the view of the screen it started on and the preset is held once it is there.
    unit->ChangeValue(std::string("N"));
    unit->ChangeValueWithAnim(std::string("W"), 1.0f);
    w.Frames(30);
    eng::Screen::SetSize(1920, 1080);
    w.Frames(25);
    // After 55 of 60 frames the glide from length 9 is almost at its end. At an even pace it is
    // near 5.3 if still bound for kA's 5, but near 3.5 if the resize had turned it towards kWide's
    // 3.
    EXPECT_LT(std::abs(unit->Length() - kA.length), std::abs(unit->Length() - kWide.length));
    // About 1.12 s in all: the glide has ended and the preset, now held, has moved on to the view
    // for the wide screen.
    w.Seconds(0.2);
    ExpectView(Now(), kWide);
    // A value set by hand lets go of the preset.
    unit->SetLength(4);
    eng::Screen::SetSize(1080, 1920);
    w.Frames(2);
    EXPECT_EQ(unit->Length(), 4.0f);
    // Letting go covers the whole view, not just the value set: a height still held would have
    // gone back to kA's 1.
    EXPECT_EQ(unit->Height(), kWide.height);
}

TEST_F(ChasingCameraUnitAspectTest, CameraPositionForIsWhereThePresetPutsTheCamera) {
    // A turn and a scale of 2 on the rig make the prediction depend on its whole transform; with
    // neither, adding plain local offsets would pass too.
    rig->transform()->SetRotation(eng::EulerToQuat({0, 30, 0}));
    rig->transform()->SetLocalScale(Vec3(2));
    // The three shapes make W use its own values, kWide and kUltraWide in turn.
    for (const auto& [sw, sh] : {std::pair{1080, 1920}, std::pair{1920, 1080}, std::pair{2560, 1080}}) {
        eng::Screen::SetSize(sw, sh);
        for (const char* preset : {"W", "N"}) {
            unit->ChangeValue(std::string(preset));
            // The preset reaches the transforms during a frame, so the camera's position is not
            // the one to compare until this has run.
            w.Frames(1);
            const Vec3 rigPos = rig->transform()->position();
            const Vec3 camera = unit->CameraTransform()->position();
            const std::optional<Vec3> here = unit->CameraPositionFor(preset, rigPos);
            ASSERT_TRUE(here.has_value());
            EXPECT_LT(glm::distance(*here, camera), 1e-4f) << preset << " on " << sw << "x" << sh;
            // Elsewhere the camera keeps the same place relative to the unit.
            const Vec3 elsewhere = rigPos + Vec3(3, -1, 2);
            // The position given is in world space: moving it by (3, -1, 2) moves the result by
            // the same amount, neither turned nor scaled by the rig.
            EXPECT_LT(glm::distance(*unit->CameraPositionFor(preset, elsewhere), camera + Vec3(3, -1, 2)),
                      1e-4f);
        }
    }
    // An unknown name gives an empty optional, so callers have to test the result before using it.
    EXPECT_FALSE(unit->CameraPositionFor("Nope", Vec3(0)).has_value());
}

// A fitted preset: the subject box stays inside its screen area on every shape of screen, touches
// it on one side (the camera comes as near as it can) and is centred on the other.
struct FitCase {
    const char* name;
    int w, h;
    Vec3 angles;
    float height;
    // x and y are the least and z and w the greatest viewport coordinates. An x range of 0.4 to
    // 0.98 keeps the first 40% of the width free.
    Vec4 area;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}
// Has no ready-made rig: each case needs its own preset and a real Camera component to project the
// corners with.
class ChasingCameraUnitFitTest : public ::testing::TestWithParam<FitCase> {
  protected:
    void TearDown() override { eng::Screen::SetSize(savedW, savedH); }
    const int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    testsupport::WorldFixture w;
};

TEST_P(ChasingCameraUnitFitTest, TheSubjectFillsItsAreaOnEveryScreen) {
    const FitCase& c = GetParam();
    eng::Screen::SetSize(c.w, c.h);
    const Vec3 center{0.3f, 1.0f, -0.2f}, size{1.6f, 1.2f, 0.8f};
    // Length 99 and the offset's 5, 5 are values the fit must replace; left in place, they would
    // put the subject outside its area. The offset's z of 0.25 is the part that must survive.
    Json preset = {{"Name", "F"},
                   {"Height", c.height},
                   {"Length", 99},
                   {"Angles", {c.angles.x, c.angles.y, c.angles.z}},
                   {"Offset", {5, 5, 0.25f}},
                   {"FitCenter", {center.x, center.y, center.z}},
                   {"FitSize", {size.x, size.y, size.z}},
                   {"FitArea", {c.area.x, c.area.y, c.area.z, c.area.w}}};
    Json rigData = RigData({{"valueInfos", Json::array({preset})}});
    // Away from the origin, so that the subject box, given relative to the rig, would miss its
    // area if it were taken as a world position.
    rigData["transform"]["position"] = {2, 0, -1};
    rigData["children"][0]["children"][0]["components"] =
        Json::array({{{"type", "Camera"}, {"fieldOfView", 55}}});
    eng::GameObject* rig = eng::Instantiate(*eng::TemplateAsset::FromData(rigData));
    ASSERT_NE(rig, nullptr);
    auto* unit = rig->GetComponent<ChasingCameraUnit>();
    w.Frames(1);
    auto* camera = unit->CameraTransform()->gameObject()->GetComponent<eng::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(unit->Offset().z, 0.25f, 1e-6f) << "the depth of the offset is the preset's";
    // Starts each range inside out, so that the first corner sets both of its ends.
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (int k = 0; k < 8; ++k) {
        // The three low bits of k choose the side on x, y and z, which gives the eight corners: k
        // = 5 is +x, -y, +z.
        const Vec3 corner = Vec3(2, 0, -1) + center +
                            size * 0.5f * Vec3(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f);
        const Vec3 v = camera->WorldToViewportPoint(corner);
        // A point behind the camera can still project to coordinates inside the area, so the depth
        // is checked as well.
        EXPECT_GT(v.z, 0) << "corner " << k << " in front of the camera";
        for (int a = 0; a < 2; ++a) {
            lo[a] = std::min(lo[a], v[a]);
            hi[a] = std::max(hi[a], v[a]);
        }
    }
    const float tol = 1e-3f;
    const float areaLo[2] = {c.area.x, c.area.y}, areaHi[2] = {c.area.z, c.area.w};
    int tight = 0;
    for (int a = 0; a < 2; ++a) {
        EXPECT_GE(lo[a], areaLo[a] - tol) << "axis " << a;
        EXPECT_LE(hi[a], areaHi[a] + tol) << "axis " << a;
        // Centred in the area on each axis.
        EXPECT_NEAR(lo[a] - areaLo[a], areaHi[a] - hi[a], tol) << "axis " << a;
        // Looking at the low edge is enough, as the check above has the gaps at both ends of an
        // axis equal.
        if (std::abs(lo[a] - areaLo[a]) < tol) ++tight;
    }
    EXPECT_GE(tight, 1) << "the subject touches its area on at least one axis";
    // The rig stands where the resolved preset says, for the flight that ends on it.
    EXPECT_LT(glm::distance(*unit->CameraPositionFor("F", rig->transform()->position()),
                            unit->CameraTransform()->position()),
              1e-4f);
    // A change of the screen's shape fits the held view again.
    const float before = unit->Length();
    // Swapping the sides always changes the shape here, as no case is square; the held preset must
    // be fitted again without a new call.
    eng::Screen::SetSize(c.h, c.w);
    w.Frames(1);
    EXPECT_NE(unit->Length(), before);
}

// The areas all contain the middle of the screen, though some are not centred on it: y from 0.1 to
// 0.85 has its middle at 0.475, so the camera has to shift sideways as well as back off. The
// angles cover straight down, nearly level, turned and rolled views.
INSTANTIATE_TEST_SUITE_P(
    Screens, ChasingCameraUnitFitTest,
    ::testing::Values(
        FitCase{"portrait_from_above", 1080, 1920, {90, 0, 0}, 0, {0, 0, 1, 1}},
        FitCase{"tablet_from_above", 800, 1280, {90, 0, 0}, 0, {0.05f, 0.1f, 0.95f, 0.85f}},
        FitCase{"landscape_from_above", 1920, 1080, {90, 0, 0}, 0, {0.05f, 0.1f, 0.95f, 0.85f}},
        FitCase{"small_landscape_side_on", 1280, 720, {12, 180, 0}, 1.2f, {0, 0, 1, 1}},
        FitCase{"ultra_wide_beside_a_panel", 2560, 1080, {22, -17, 0}, 1.0f, {0.4f, 0.05f, 0.98f, 0.95f}},
        FitCase{"portrait_tilted", 1080, 1920, {16, 170, 5}, 1.0f, {0.02f, 0.2f, 0.98f, 0.7f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A view's hidden layers come off the camera's own culling mask: the preset's on narrow screens,
// the aspect view's on wide ones, none with a preset that hides nothing; a glide takes them on when
// it arrives.
TEST(ChasingCameraUnitHiddenLayersTest, AViewLeavesItsLayersOutOfTheCamerasOwnMask) {
    testsupport::WorldFixture w;
    const int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    // The camera's own mask already leaves out layer 4, so a unit that wrote just the complement
    // of the hidden layers would wrongly show that layer again.
    constexpr int kOwn = ~(1 << 4), kClutter = 1 << 8, kWideClutter = (1 << 8) | (1 << 9);
    Json top = Preset("Top", kC);
    top["HiddenLayers"] = kClutter;
    Json wide = AspectView(1.2f, kC);
    wide["HiddenLayers"] = kWideClutter;
    top["AspectValues"] = Json::array({wide});
    // Side is at index 0 and so is the view applied at creation, one that hides nothing.
    Json rigData = RigData({{"valueInfos", Json::array({Preset("Side", kA), top})}});
    rigData["children"][0]["children"][0]["components"] =
        Json::array({{{"type", "Camera"}, {"cullingMask", kOwn}}});
    eng::GameObject* rig = eng::Instantiate(*eng::TemplateAsset::FromData(rigData));
    ASSERT_NE(rig, nullptr);
    auto* unit = rig->GetComponent<ChasingCameraUnit>();
    auto* camera = unit->CameraTransform()->gameObject()->GetComponent<eng::Camera>();
    ASSERT_NE(camera, nullptr);
    struct MaskCase {
        int w, h;
        const char* preset;
        int mask;
    };
    // The order matters: each case starts with the mask the last one left. Layers 8 and 9 must
    // come back for Side, so the mask has to be worked out from the camera's own and not cut down
    // further each time.
    for (const MaskCase c :
         {MaskCase{1080, 1920, "Top", kOwn & ~kClutter}, MaskCase{1920, 1080, "Top", kOwn & ~kWideClutter},
          MaskCase{1920, 1080, "Side", kOwn}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.preset);
        eng::Screen::SetSize(c.w, c.h);
        unit->ChangeValue(std::string(c.preset));
        w.Frames(1);
        EXPECT_EQ(camera->cullingMask, c.mask);
    }
    eng::Screen::SetSize(1080, 1920);
    unit->ChangeValueWithAnim(std::string("Top"), 0.5f);
    w.Seconds(0.25);
    EXPECT_EQ(camera->cullingMask, kOwn) << "half way the start's layers still show";
    // 0.6 s in all, past the end of the half-second glide.
    w.Seconds(0.35);
    EXPECT_EQ(camera->cullingMask, kOwn & ~kClutter);
    eng::Screen::SetSize(savedW, savedH);
}

// A wide screen's view may fit a subject box of its own; without one it fits the preset's.
TEST(ChasingCameraUnitFitAreaTest, AWideScreensViewFitsItsOwnSubjectBox) {
    ChasingCameraUnitValueInfo v;
    v.Name = "Boxes";
    v.Height = 1;
    v.Angles = Vec3(12, 180, 0);
    v.FitCenter = Vec3(0, 1, 0);
    v.FitSize = Vec3(3, 1.5f, 2);
    v.FitArea = Vec4(0.02f, 0.2f, 0.98f, 0.7f);
    // Its box is left at the default at first, which is what makes the preset's box apply.
    fw::ChasingCameraUnitAspectValue wide;
    wide.MinAspect = 1.2f;
    wide.Height = 1;
    wide.Angles = v.Angles;
    wide.FitArea = Vec4(0.1f, 0.1f, 0.9f, 0.9f);
    v.AspectValues = {wide};
    // The same view with the wide screen's values as the preset's own, for comparison.
    ChasingCameraUnitValueInfo alone = v;
    // With no aspect views left, alone can resolve just from its own values, which makes it the
    // yardstick for the wide view.
    alone.AspectValues.clear();
    alone.FitArea = wide.FitArea;
    const ChasingCameraUnitValueInfo withPresetBox = v.ForAspect(16.0f / 9, 55);
    EXPECT_NEAR(withPresetBox.Length, alone.ForAspect(16.0f / 9, 55).Length, 1e-5f);
    // The assignment is made in v.AspectValues, since that holds a copy of wide. Chaining it gives
    // both sides the same box, so that they cannot drift apart.
    v.AspectValues[0].FitCenter = alone.FitCenter = Vec3(0.4f, 1.3f, -0.8f);
    v.AspectValues[0].FitSize = alone.FitSize = Vec3(0.8f, 0.5f, 0.3f);
    const ChasingCameraUnitValueInfo got = v.ForAspect(16.0f / 9, 55), want = alone.ForAspect(16.0f / 9, 55);
    EXPECT_NEAR(got.Length, want.Length, 1e-5f);
    EXPECT_LT(glm::distance(got.Offset, want.Offset), 1e-5f);
    EXPECT_LT(got.Length, withPresetBox.Length - 0.5f) << "the smaller box brings the camera nearer";
    // A narrow screen keeps the preset's box.
    ChasingCameraUnitValueInfo narrow = v;
    // 0.5625 is 9/16, below the bound of 1.2, so removing the wide view must make no difference to
    // the result.
    narrow.AspectValues.clear();
    EXPECT_NEAR(v.ForAspect(0.5625f, 55).Length, narrow.ForAspect(0.5625f, 55).Length, 1e-5f);
}

// A subject of two figures standing apart (one near the camera, one far and to the side) given as
// their own boxes: every corner of both stays in the area on a portrait screen, the pair touches it
// on one axis, and the camera comes nearer than it may with one box round both, whose empty corners
// would have to stay in the area too. An aspect view with boxes of its own fits those instead.
TEST(ChasingCameraUnitFitAreaTest, SeveralBoxesAreFittedTogetherAndTighterThanOneRoundThem) {
    testsupport::WorldFixture w;
    const int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    eng::Screen::SetSize(1080, 1920);
    const Vec3 nearC{-0.6f, 0.9f, 0.9f}, farC{0.5f, 0.9f, -1.7f}, figure{0.6f, 1.8f, 0.4f};
    const Vec4 area{0.02f, 0.03f, 0.98f, 0.97f};
    auto box = [](const Vec3& c, const Vec3& s) {
        return Json{{"Center", {c.x, c.y, c.z}}, {"Size", {s.x, s.y, s.z}}};
    };
    Json two = {{"Name", "Two"},
                {"Height", 1.5f},
                {"Angles", {40, 180, 0}},
                {"FitBoxes", Json::array({box(nearC, figure), box(farC, figure)})},
                {"FitArea", {area.x, area.y, area.z, area.w}}};
    // One box round both figures.
    const Vec3 lo = glm::min(nearC, farC) - figure * 0.5f, hi = glm::max(nearC, farC) + figure * 0.5f;
    // Copied before the wide view is added to two, so One has no aspect views and differs from Two
    // just in how its subject is given.
    Json one = two;
    one["Name"] = "One";
    one.erase("FitBoxes");
    one["FitCenter"] = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    one["FitSize"] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    // On a wide screen the view fits a single small box of its own.
    Json wide = {{"MinAspect", 1.2f},
                 {"Height", 1.5f},
                 {"Angles", {40, 180, 0}},
                 {"FitBoxes", Json::array({box(farC, figure)})},
                 {"FitArea", {0.1f, 0.1f, 0.9f, 0.9f}}};
    two["AspectValues"] = Json::array({wide});
    Json rigData = RigData({{"valueInfos", Json::array({two, one})}});
    // Puts the rig at the origin, so the figures' centres, which are relative to it, can be
    // projected as world positions without a shift.
    rigData["transform"]["position"] = {0, 0, 0};
    rigData["children"][0]["children"][0]["components"] =
        Json::array({{{"type", "Camera"}, {"fieldOfView", 55}}});
    eng::GameObject* rig = eng::Instantiate(*eng::TemplateAsset::FromData(rigData));
    ASSERT_NE(rig, nullptr);
    auto* unit = rig->GetComponent<ChasingCameraUnit>();
    auto* camera = unit->CameraTransform()->gameObject()->GetComponent<eng::Camera>();
    ASSERT_NE(camera, nullptr);
    const float tol = 1e-3f;
    // How many axes the figures' corners touch the area on; every corner must be inside it.
    auto touching = [&](std::initializer_list<Vec3> centres, const Vec4& room) {
        // Reads the camera as it stands, so a frame has to run after each change of preset before
        // this is called.
        float least[2] = {1e9f, 1e9f}, most[2] = {-1e9f, -1e9f};
        for (const Vec3& c : centres)
            for (int k = 0; k < 8; ++k) {
                const Vec3 v = camera->WorldToViewportPoint(
                    c + figure * 0.5f * Vec3(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f));
                EXPECT_GT(v.z, 0);
                for (int a = 0; a < 2; ++a) {
                    least[a] = std::min(least[a], v[a]);
                    most[a] = std::max(most[a], v[a]);
                }
            }
        int tight = 0;
        for (int a = 0; a < 2; ++a) {
            // Axis 0 is x and axis 1 is y, so a picks the matching pair of bounds out of the area.
            EXPECT_GE(least[a], (a ? room.y : room.x) - tol) << "axis " << a;
            EXPECT_LE(most[a], (a ? room.w : room.z) + tol) << "axis " << a;
            if (std::abs(least[a] - (a ? room.y : room.x)) < tol) ++tight;
        }
        return tight;
    };
    unit->ChangeValue(std::string("Two"));
    w.Frames(1);
    // One axis and not two: the camera stops coming nearer as soon as the figures fill the area
    // one way, which leaves room the other way.
    EXPECT_EQ(touching({nearC, farC}, area), 1) << "the figures touch their area on one axis";
    const float twoLength = unit->Length();
    unit->ChangeValue(std::string("One"));
    w.Frames(1);
    EXPECT_LT(twoLength, unit->Length() - 0.3f) << "the figures' own boxes let the camera come nearer";
    eng::Screen::SetSize(1920, 1080);
    unit->ChangeValue(std::string("Two"));
    w.Frames(1);
    // Just the far figure is measured: the near one is not part of the wide view's subject and may
    // lie outside the area.
    EXPECT_EQ(touching({farC}, Vec4(0.1f, 0.1f, 0.9f, 0.9f)), 1) << "the wide view frames its own box";
    eng::Screen::SetSize(savedW, savedH);
}

TEST(ChasingCameraUnitFitAreaTest, AnAreaAwayFromTheCentreIsRefusedWithALine) {
    testsupport::WorldFixture w;
    ChasingCameraUnitValueInfo v;
    v.Name = "Edge";
    v.Length = 7;
    v.FitSize = Vec3(1);
    // x starts at 0.6, so the area leaves out the middle of the screen at 0.5.
    v.FitArea = Vec4(0.6f, 0, 1, 1);
    eng::LogCapture log;
    const ChasingCameraUnitValueInfo got = v.ForAspect(1.5f, 55);
    // A refused fit leaves the preset's own length in place, and the warning names the preset so
    // that it can be found.
    EXPECT_EQ(got.Length, 7.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "(Edge)"));
}

}  // namespace
