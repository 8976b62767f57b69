/*
 * Checks which colliders a CollisionDetector reports in a frame, through which event, and how its
 * point tests treat axes and faces. The fixture lays out a row of boxes; a test poses the detector
 * object, calls Make to attach and activate the detector, then calls Frame to run one frame and
 * read the events of that frame alone. Volume cases and point cases are tables whose rows share
 * one test body. Scaled reach, triggers with Clear, and listeners loaded from JSON have tests of
 * their own. The point tests call the detector directly and need no frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "framework/scene/CollisionDetector.h"
#include "support/TestSupport.h"

using eng::GameObject;
using eng::Quat;
using eng::Vec3;
using fw::CollisionDetector;
using fw::CollisionDetectorShape;

namespace {

using testsupport::everyLayer;

// Eight boxes of edge 0.5 in a row along +x (x = 0..7), odd ones on layer 3, even ones on layer 0,
// and a detector object whose events are counted.
class CollisionDetectorTest : public ::testing::Test {
  protected:
    // Must stay the first member: members are built in declaration order, and the initializer
    // below already creates an object.
    testsupport::WorldFixture w;
    GameObject* detectorObject = GameObject::Create("Detector");
    CollisionDetector* detector = nullptr;
    // A list and not a set, so that a collider reported twice in one frame shows up as a duplicate
    // name.
    std::vector<std::string> detected;
    int nothing = 0;

    CollisionDetectorTest() {
        for (int i = 0; i < 8; ++i) {
            GameObject* g = GameObject::Create("Box" + std::to_string(i));
            // Gives masks something to tell apart: 1 << 3 matches Box1, Box3, Box5 and Box7, and 1
            // << 0 would match the other four.
            g->layer = i % 2 ? 3 : 0;
            g->transform()->SetPosition(Vec3(float(i), 0, 0));
            // Box i covers x from i - 0.25 to i + 0.25, which leaves a gap of 0.5 to its
            // neighbour. The expected sets in the table follow from these edges.
            g->AddComponent<eng::BoxCollider>()->SetSize(Vec3(0.5f));
        }
    }
    /// Adds the detector (its Awake reads resultLength) and subscribes counters to both events.
    CollisionDetector* Make(CollisionDetectorShape shape, Vec3 size, float radius, int mask,
                            int resultLength = 5) {
        // The object is switched off while the fields are filled in, so that Awake waits for
        // SetActive(true) below and sees the final resultLength. Call this once per test: a second
        // call would add another detector to the same object.
        detectorObject->SetActive(false);
        detector = detectorObject->AddComponent<CollisionDetector>();
        detector->shape = shape;
        detector->size = size;
        detector->radius = radius;
        detector->layerMask = mask;
        detector->resultLength = resultLength;
        // Subscribed before activation, so no event can come before the counters are listening.
        // The name is copied, which lets a test look at it after the object has been destroyed.
        detector->OnDetectCollision += [this](GameObject* g) { detected.push_back(g->name); };
        detector->OnDetectNothing += [this] { ++nothing; };
        detectorObject->SetActive(true);
        return detector;
    }
    // Resets the counters before stepping, so they hold the events of this one frame. Without the
    // reset a second call would add its events to those of the first, and the counts per frame
    // could not be checked.
    void Frame() {
        detected.clear();
        nothing = 0;
        w.Frames(1);
    }
};

// One detector pose and volume with the boxes it must find. Position, scale and rotation go to the
// object's transform, the other values to the detector itself.
struct DetectCase {
    const char* what;
    CollisionDetectorShape shape;
    Vec3 position;
    // Shifts the volume away from the object. With the object at x = 0 and an offset of 3, a box
    // of edge 0.2 covers x 2.9..3.1, inside Box3 (2.75..3.25), and misses Box0 where the object
    // stands.
    Vec3 offset;
    // Multiplies a box axis by axis: size 1 with scale 8 in x gives the same 8 x 1 x 1 volume as
    // size (8, 1, 1) unscaled.
    Vec3 scale;
    // Turned 90 degrees about y, a box of size (6, 0.2, 0.2) at x = 2 has its long side along z
    // and covers just x 1.9..2.1, so it meets Box2 (1.75..2.25) alone. Unturned it would reach
    // from -1 to 5.
    Vec3 rotation;  // Euler degrees
    Vec3 size;
    // Used by the sphere rows. At height 0.6 a radius of 0.4 reaches down to 0.2, just below the
    // top of Box5 at 0.25. At x = 4.5 a radius of 0.2 covers 4.3..4.7 and fits between Box4,
    // ending at 4.25, and Box5, starting at 4.75.
    float radius;
    // One bit per layer number; 0 selects no layer, so even a volume over the whole row finds
    // nothing.
    int mask;
    int resultLength;
    // Names of the boxes that overlap the volume on a selected layer, even when there are more of
    // them than resultLength allows to be reported.
    std::set<std::string> expected;
};

// Joins the fixture with a table row; the framework builds a new fixture for each row, so no
// world, object or counter carries over from one row to the next.
class DetectTable : public CollisionDetectorTest, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(DetectTable, RaisesOneEventPerOverlapOrNothing) {
    const DetectCase& c = GetParam();
    detectorObject->transform()->SetPosition(c.position);
    detectorObject->transform()->SetLocalScale(c.scale);
    detectorObject->transform()->SetEulerAngles(c.rotation);
    // centerOffset is set after activation and must still count in the first frame: it is not
    // among the values that have to be in place before Awake.
    Make(c.shape, c.size, c.radius, c.mask, c.resultLength)->centerOffset = c.offset;
    // Two frames with nothing moved must give the same answer, so the events repeat for as long as
    // the state lasts and are not limited to the moment a box enters or leaves.
    for (int frame = 0; frame < 2; ++frame) {
        Frame();
        // With more overlaps than room, any resultLength of them are reported, each once.
        const std::set<std::string> got(detected.begin(), detected.end());
        // Eight overlaps with room for five must give five events; four overlaps with room for
        // eight give four.
        EXPECT_EQ(detected.size(), std::min(c.expected.size(), size_t(c.resultLength))) << c.what;
        EXPECT_EQ(got.size(), detected.size()) << c.what << ": reported twice";
        // Which boxes win when room runs out is left open, so the names are checked as a subset.
        // std::includes needs both ranges sorted, which std::set guarantees.
        EXPECT_TRUE(std::includes(c.expected.begin(), c.expected.end(), got.begin(), got.end())) << c.what;
        // The two events exclude each other: a frame raises OnDetectNothing once if there is no
        // overlap and not at all otherwise.
        EXPECT_EQ(nothing, c.expected.empty() ? 1 : 0) << c.what;
        EXPECT_EQ(detector->DetectedCollision(), !c.expected.empty()) << c.what;
    }
}

const Vec3 one(1), none(0);
const std::set<std::string> all8 = {"Box0", "Box1", "Box2", "Box3", "Box4", "Box5", "Box6", "Box7"};
// The box rows at x = 3.5 with size (8, 1, 1) cover x -0.5..7.5 and so the whole row of boxes. In
// the sphere row with scale (3, 0.1, 0.1) the radius becomes 0.5 * 3 = 1.5 and covers x 3.5..6.5:
// Box4 to Box6 are hit, while Box3 ends at 3.25 and Box7 starts at 6.75. Scaling by y or z would
// give 0.05 and leave Box5 alone. The row with the unknown shape carries both a size and a radius
// that would find boxes, so its empty result comes from the shape value.
INSTANTIATE_TEST_SUITE_P(Volumes, DetectTable,
                         ::testing::Values(DetectCase{"eight overlap, five reported",
                                                      CollisionDetectorShape::Box,
                                                      {3.5f, 0, 0},
                                                      none,
                                                      one,
                                                      none,
                                                      {8, 1, 1},
                                                      0,
                                                      everyLayer,
                                                      5,
                                                      all8},
                                           DetectCase{"room for all eight",
                                                      CollisionDetectorShape::Box,
                                                      {3.5f, 0, 0},
                                                      none,
                                                      one,
                                                      none,
                                                      {8, 1, 1},
                                                      0,
                                                      everyLayer,
                                                      8,
                                                      all8},
                                           DetectCase{"empty layer mask",
                                                      CollisionDetectorShape::Box,
                                                      {3.5f, 0, 0},
                                                      none,
                                                      one,
                                                      none,
                                                      {8, 1, 1},
                                                      0,
                                                      0,
                                                      8,
                                                      {}},
                                           DetectCase{"layer 3 only",
                                                      CollisionDetectorShape::Box,
                                                      {3.5f, 0, 0},
                                                      none,
                                                      one,
                                                      none,
                                                      {8, 1, 1},
                                                      0,
                                                      1 << 3,
                                                      8,
                                                      {"Box1", "Box3", "Box5", "Box7"}},
                                           DetectCase{"box of size zero (the default)",
                                                      CollisionDetectorShape::Box,
                                                      {3.5f, 0, 0},
                                                      none,
                                                      one,
                                                      none,
                                                      none,
                                                      0,
                                                      everyLayer,
                                                      8,
                                                      {}},
                                           DetectCase{"object scale stretches the box",
                                                      CollisionDetectorShape::Box,
                                                      {3.5f, 0, 0},
                                                      none,
                                                      {8, 1, 1},
                                                      none,
                                                      one,
                                                      0,
                                                      everyLayer,
                                                      8,
                                                      all8},
                                           DetectCase{"rotation turns the box across the row",
                                                      CollisionDetectorShape::Box,
                                                      {2, 0, 0},
                                                      none,
                                                      one,
                                                      {0, 90, 0},
                                                      {6, 0.2f, 0.2f},
                                                      0,
                                                      everyLayer,
                                                      8,
                                                      {"Box2"}},
                                           DetectCase{"offset moves the box",
                                                      CollisionDetectorShape::Box,
                                                      {0, 0, 0},
                                                      {3, 0, 0},
                                                      one,
                                                      none,
                                                      {0.2f, 0.2f, 0.2f},
                                                      0,
                                                      everyLayer,
                                                      8,
                                                      {"Box3"}},
                                           DetectCase{"sphere on one box",
                                                      CollisionDetectorShape::Sphere,
                                                      {5, 0.6f, 0},
                                                      none,
                                                      one,
                                                      none,
                                                      none,
                                                      0.4f,
                                                      everyLayer,
                                                      8,
                                                      {"Box5"}},
                                           DetectCase{"sphere radius scales with world x only",
                                                      CollisionDetectorShape::Sphere,
                                                      {5, 0, 0},
                                                      none,
                                                      {3, 0.1f, 0.1f},
                                                      none,
                                                      none,
                                                      0.5f,
                                                      everyLayer,
                                                      8,
                                                      {"Box4", "Box5", "Box6"}},
                                           DetectCase{"sphere between boxes",
                                                      CollisionDetectorShape::Sphere,
                                                      {4.5f, 0, 0},
                                                      none,
                                                      one,
                                                      none,
                                                      none,
                                                      0.2f,
                                                      everyLayer,
                                                      8,
                                                      {}},
                                           DetectCase{"unknown shape finds nothing",
                                                      CollisionDetectorShape(7),
                                                      {3.5f, 0, 0},
                                                      none,
                                                      one,
                                                      none,
                                                      {8, 1, 1},
                                                      4,
                                                      everyLayer,
                                                      8,
                                                      {}}));

// Brackets the faces of a scaled box with tiny spheres just inside and just outside, which would
// expose a half size used as a full one or a scale applied twice.
TEST_F(CollisionDetectorTest, AScaledBoxReachesItsScaledHalfSize) {
    // Scaled (2, 1, 1) with size (1, 1, 1): one unit to each side along x, half a unit along y.
    detectorObject->transform()->SetPosition(Vec3(20, 0, 0));
    detectorObject->transform()->SetLocalScale(Vec3(2, 1, 1));
    struct Probe {
        Vec3 at;
        bool found;
    };
    // The box covers x 19..21 and y -0.5..0.5. A probe of radius 0.01 at 20.97 starts at 20.96 and
    // is inside; at 21.05 it starts at 21.04 and is out. In y, 0.47 is inside, while 0.55 reaches
    // down only to 0.54.
    const Probe probes[] = {{{20.97f, 0, 0}, true},
                            {{19.03f, 0, 0}, true},
                            {{21.05f, 0, 0}, false},
                            {{20, 0.47f, 0}, true},
                            {{20, 0.55f, 0}, false}};
    // Layer 5 belongs to the probes alone, so the row of boxes cannot add to the count.
    Make(CollisionDetectorShape::Box, one, 0, 1 << 5, 8);
    for (const Probe& p : probes) {
        GameObject* g = GameObject::Create("Probe");
        g->layer = 5;
        g->transform()->SetPosition(p.at);
        g->AddComponent<eng::SphereCollider>()->SetRadius(0.01f);
        Frame();
        EXPECT_EQ(detected.size(), p.found ? 1u : 0u) << p.at.x << ", " << p.at.y;
        // The extra frame lets the probe disappear before the next one is placed; otherwise two
        // probes could be counted at once. Events raised in that frame do no harm, since Frame
        // clears the counters first.
        eng::Destroy(g);
        w.Frames(1);
    }
}

// Follows the result list through a hit, a Clear and another frame.
TEST_F(CollisionDetectorTest, TriggersCountAndClearEmptiesTheResultsUntilTheNextFrame) {
    GameObject* t = GameObject::Create("Trigger");
    t->layer = 6;
    t->transform()->SetPosition(Vec3(0, 10, 0));
    // A trigger collider must be reported like a solid one. It sits at y = 10 on layer 6, apart
    // from the boxes in both place and layer.
    t->AddComponent<eng::SphereCollider>()->isTrigger = true;
    detectorObject->transform()->SetPosition(Vec3(0, 10, 0));
    Make(CollisionDetectorShape::Sphere, none, 1, 1 << 6, 3);
    Frame();
    ASSERT_EQ(detected, std::vector<std::string>{"Trigger"});
    // The list keeps resultLength entries whatever was found: here one hit in front and empty
    // entries behind it, so code that walks it has to test each entry. ASSERT stops the test
    // before entries are read by index.
    ASSERT_EQ(detector->CollisionResults().size(), 3u);
    EXPECT_EQ(detector->CollisionResults()[0]->gameObject(), t);
    EXPECT_FALSE(detector->CollisionResults()[1]);
    // Clear wipes the stored results at once but does not switch the detector off: the trigger is
    // still there, so the next frame finds it again.
    detector->Clear();
    EXPECT_FALSE(detector->DetectedCollision());
    for (auto& r : detector->CollisionResults()) EXPECT_FALSE(r);
    Frame();
    EXPECT_TRUE(detector->DetectedCollision());
}

// Loads a detector with calls written in scene data and checks that these and subscribers added in
// code are counted together, then that the authored calls really run.
TEST_F(CollisionDetectorTest, ListenersCountAuthoredCallsAndCodeSubscribers) {
    std::string error;
    // Layer mask 8 is 1 << 3, the odd boxes. No size is given, so the test sets one before it
    // steps a frame.
    const eng::Json scene = eng::Json::parse(R"({"objects": [
        {"name": "Zone", "components": [{"type": "CollisionDetector", "layerMask": 8,
          "OnDetectCollision": [{"target": "Light", "method": "SetActive", "argument": true}],
          "OnDetectNothing": [{"target": "Light", "method": "SetActive", "argument": false}]}]},
        {"name": "Light", "active": false}]})");
    ASSERT_TRUE(eng::SceneLoader::AddObjects(scene, "zone.json", error)) << error;
    auto* zone = w.world.Find("Zone")->GetComponent<CollisionDetector>();
    EXPECT_EQ(zone->GetListenerNumber(zone->OnDetectCollision), 1);
    zone->OnDetectCollision += [](GameObject*) {};
    zone->OnDetectCollision += [](GameObject*) {};
    // One authored call plus two code subscribers makes 3. The other event keeps its single
    // authored call, so the counts are separate for each event.
    EXPECT_EQ(zone->GetListenerNumber(zone->OnDetectCollision), 3);
    EXPECT_EQ(zone->GetListenerNumber(zone->OnDetectNothing), 1);

    // The authored calls light the zone while a collider on layer 3 is inside it.
    zone->size = Vec3(1);
    // At the origin the zone covers x -0.5..0.5, where only Box0 on layer 0 stands. The mask
    // rejects it, so OnDetectNothing runs and the light stays off.
    w.Frames(1);
    EXPECT_FALSE(w.world.Find("Light")->activeSelf());
    // Moved to x = 1, the zone covers 0.5..1.5 and contains Box1 (0.75..1.25) on layer 3, so the
    // authored SetActive(true) turns the light on.
    zone->transform()->SetPosition(Vec3(1, 0, 0));
    w.Frames(1);
    EXPECT_TRUE(w.world.Find("Light")->activeSelf());
}

// One world point with the answer expected from three tests. The check flags go to the two tests
// that use the detector's own box; the overload taking a collider has no flags and checks all
// three axes.
struct PointCase {
    const char* what;
    Vec3 point;
    bool checkX, checkY, checkZ;
    bool insideDetector;  // CheckInsideDetector
    bool inOwnBox;        // PointInOABB with flags
    bool inBoxCollider;   // PointInOABB with the box collider
};

// A detector and a box collider on one object at (10, 0, 0), turned 90 degrees about y, scaled
// (2, 1, 1), both with size (1, 2, 4) around the same centre offset (0, 1, 0). In world space the
// turned box spans x 8..12 (its local z), y 0..2 and z -1..1 (its local x, scaled); the unturned one
// CheckInsideDetector uses spans x 9..11, y 0..2, z -2..2.
class PointTable : public CollisionDetectorTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointTable, EachTestUsesItsOwnFrameAndBounds) {
    const PointCase& c = GetParam();
    detectorObject->transform()->SetPosition(Vec3(10, 0, 0));
    detectorObject->transform()->SetEulerAngles(Vec3(0, 90, 0));
    detectorObject->transform()->SetLocalScale(Vec3(2, 1, 1));
    auto* box = detectorObject->AddComponent<eng::BoxCollider>();
    box->center = Vec3(0, 1, 0);
    box->size = Vec3(1, 2, 4);
    // Mask 0 is enough here: the point tests work from the transform, size and offset and do not
    // depend on detected colliders.
    Make(CollisionDetectorShape::Box, Vec3(1, 2, 4), 0, 0);
    detector->centerOffset = Vec3(0, 1, 0);
    EXPECT_EQ(detector->CheckInsideDetector(c.point, c.checkX, c.checkY, c.checkZ), c.insideDetector)
        << c.what;
    EXPECT_EQ(detector->PointInOABB(c.point, c.checkX, c.checkY, c.checkZ), c.inOwnBox) << c.what;
    EXPECT_EQ(CollisionDetector::PointInOABB(c.point, *box), c.inBoxCollider) << c.what;
}

// Points on a face tell the bounds apart: (10, 2, 0) is inside for both detector tests but outside
// for the collider overload, which leaves its faces out. Flags of PointInOABB name the box's own
// axes. At (10, 1, 1.5) with z unchecked, world z is the box's local x, which is still checked,
// and 1.5 exceeds its half size of 1, so the answer is false. At (10, 5, 0) with x alone checked,
// that local x is 0 and the height is ignored, so it is true.
INSTANTIATE_TEST_SUITE_P(
    Points, PointTable,
    ::testing::Values(
        PointCase{"centre", {10, 1, 0}, true, true, true, true, true, true},
        PointCase{"far away, no axis checked", {100, -50, 7}, false, false, false, true, true, false},
        PointCase{"on the top face", {10, 2, 0}, true, true, true, true, true, false},
        PointCase{"on the turned box's end face", {12, 1, 0}, true, true, true, false, true, false},
        PointCase{"on the unturned box's x face", {11, 1, 0}, true, true, true, true, true, true},
        PointCase{"inside the turned box only", {11.5f, 1, 0.5f}, true, true, true, false, true, true},
        PointCase{"inside the unturned box only", {10.5f, 1, 1.5f}, true, true, true, true, false, false},
        PointCase{"beyond world z, world z unchecked", {10, 1, 1.5f}, true, true, false, true, false, false},
        PointCase{"above, only x checked", {10, 5, 0}, true, false, false, true, true, false}));

}  // namespace
