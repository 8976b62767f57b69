/*
 * Runs a small world frame by frame and checks how bodies fall, rest, sleep, slide, react to
 * pushes and leave the simulation. A test builds its scene with the fixture's ground and ball or
 * by hand, steps it with Frames or Seconds, then reads back positions, velocities or raycast hits.
 * The expected numbers count on 60 frames a second, so Frames(30) is half a second. Checks with no
 * frame in between show what must take effect at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {

// The destructor puts the time scale back to 1 even after a failed check, so a test that stopped
// time cannot freeze the next one. WorldFixture is the first base, so the world is built before
// the test and still exists while this destructor runs.
struct RigidbodyTest : testsupport::WorldFixture, ::testing::Test {
    ~RigidbodyTest() override { Time::SetTimeScale(1); }

    // The box is 1 high and centred at -0.5, so its top lies at y = 0 and something with a half
    // height of 0.5 rests at y = 0.5. It gets no Rigidbody, which makes it static.
    GameObject* Ground() {
        GameObject* g = GameObject::Create("Ground");
        g->transform()->SetPosition(Vec3(0, -0.5f, 0));
        g->AddComponent<BoxCollider>()->SetSize(Vec3(20, 1, 20));
        return g;
    }
    Rigidbody* Ball(const Vec3& at, Transform* parent = nullptr) {
        GameObject* b = GameObject::Create("Ball", parent);
        b->transform()->SetPosition(at);
        b->AddComponent<SphereCollider>();
        return b->AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, DynamicBodyFallsAndComesToRestOnStaticBox) {
    Ground();
    Rigidbody* ball = Ball(Vec3(0, 3, 0));
    Frames(10);
    EXPECT_LT(ball->transform()->position().y, 3.0f);
    EXPECT_LT(ball->velocity().y, -1.0f);
    Seconds(3);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(ball->velocity()), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ChildBodyWritesItsWorldPoseUnderAMovedParent) {
    Ground();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition(Vec3(3, 1, 0));
    // The turn and the offset tell world from local coordinates. If the resting world pose (3,
    // 0.5, 0) were stored as a local one, the parent's height of 1 would lift the ball to y = 1.5
    // and the height check would fail.
    parent->transform()->SetLocalEulerAngles(Vec3(0, 90, 0));
    Rigidbody* ball = Ball(Vec3(3, 4, 0), parent->transform());
    Seconds(3);
    EXPECT_NEAR(ball->transform()->position().x, 3.0f, 0.05f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(parent->transform()->position().y, 1.0f, 1e-6f);
}

struct ForceCase {
    ForceMode mode;
    float mass;
    Vec3 push;
    Vec3 expected;  // velocity after one frame
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsItsModeSays) {
    const ForceCase c = GetParam();
    Rigidbody* body = Ball(Vec3(0, 10, 0));
    // One frame of gravity would add roughly -0.16 m/s to y, far beyond the 1e-4 tolerance.
    body->useGravity = false;
    body->mass = c.mass;
    body->angularDrag = 0;
    body->AddForce(c.push, c.mode);
    Frames(1);
    EXPECT_NEAR(body->velocity().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(body->velocity().y, c.expected.y, 1e-4f);
    EXPECT_NEAR(body->velocity().z, c.expected.z, 1e-4f);
}

// Worked through for one frame of 1/60 s: VelocityChange adds the push as it is; Impulse divides
// by mass, 3 / 4 = 0.75; Force divides by mass and multiplies by time, 60 / 2 / 60 = 0.5;
// Acceleration leaves mass out, 60 / 60 = 1.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::VelocityChange, 4, {3, 0, -1}, {3, 0, -1}},
                                           ForceCase{ForceMode::Impulse, 4, {3, 0, -1}, {0.75f, 0, -0.25f}},
                                           ForceCase{ForceMode::Force, 2, {60, 0, 0}, {0.5f, 0, 0}},
                                           ForceCase{ForceMode::Acceleration, 2, {60, 0, 0}, {1, 0, 0}}));

TEST_F(RigidbodyTest, VelocityChangeShowsAtOnceWhateverTheMass) {
    for (float mass : {0.1f, 1.0f, 50.0f}) {
        Rigidbody* body = Ball(Vec3(mass * 10, 10, 0));
        body->mass = mass;
        body->AddForce(Vec3(0, 2, 0), ForceMode::VelocityChange);
        EXPECT_NEAR(body->velocity().y, 2.0f, 1e-5f) << "mass " << mass;
    }
}

// The blast sits at the origin with a radius of 5, and the balls stand 1, 3 and 6 away. The last
// is beyond the radius, so its velocity must be exactly zero, not just small.
TEST_F(RigidbodyTest, ExplosionPushesAwayAndFadesWithDistance) {
    Rigidbody* nearBody = Ball(Vec3(1, 0, 0));
    Rigidbody* farBody = Ball(Vec3(-3, 0, 0));
    Rigidbody* outside = Ball(Vec3(0, 0, 6));
    for (Rigidbody* b : {nearBody, farBody, outside}) {
        b->useGravity = false;
        b->AddExplosionForce(10, Vec3(0), 5, 0, ForceMode::VelocityChange);
    }
    EXPECT_GT(nearBody->velocity().x, 0);
    EXPECT_LT(farBody->velocity().x, 0);
    EXPECT_GT(glm::length(nearBody->velocity()), glm::length(farBody->velocity()));
    EXPECT_EQ(outside->velocity(), Vec3(0));
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    Rigidbody* body = Ball(Vec3(0, 2, 0));
    body->isKinematic = true;
    Frames(30);
    EXPECT_FLOAT_EQ(body->transform()->position().y, 2.0f);
    body->transform()->SetPosition(Vec3(5, 2, 0));
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.Get(), body->GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyCarriesADynamicOneResting) {
    GameObject* platform = GameObject::Create("Platform");
    platform->AddComponent<BoxCollider>()->SetSize(Vec3(4, 0.2f, 4));
    platform->AddComponent<Rigidbody>()->isKinematic = true;
    // The platform is 0.2 thick, so its top is at 0.1 and a ball of radius 0.5 touches it at 0.6.
    Rigidbody* ball = Ball(Vec3(0, 0.6f, 0));
    Seconds(1);
    // Rises 0.02 a frame up to 1.18. A carried ball ends near 1.18 + 0.1 + 0.5 = 1.78, and the
    // limit of 1.2 leaves room for lag.
    for (int i = 0; i < 60; ++i) {
        platform->transform()->SetPosition(Vec3(0, i * 0.02f, 0));
        Frames(1);
    }
    EXPECT_GT(ball->transform()->position().y, 1.2f);
}

struct AddOrder {
    bool bodyFirst;
};

class RuntimeAddTest : public RigidbodyTest, public ::testing::WithParamInterface<AddOrder> {};

TEST_P(RuntimeAddTest, BodyAddedAtRunTimeMovesFromAPushInTheSameFrame) {
    Frames(1);
    GameObject* o = GameObject::Create("Crate");
    o->AddComponent<MeshFilter>()->mesh = Primitives::Cube();
    Rigidbody* body = nullptr;
    if (GetParam().bodyFirst) body = o->AddComponent<Rigidbody>();
    o->AddComponent<MeshCollider>()->SetConvex(true);
    if (!GetParam().bodyFirst) body = o->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->AddForce(Vec3(0, 0, 5), ForceMode::VelocityChange);
    EXPECT_NEAR(body->velocity().z, 5.0f, 1e-5f);
    // 30 frames at 5 m/s make 2.5 m. The tolerance of 0.1 covers one frame's travel, 5 / 60 =
    // 0.083.
    Frames(30);
    EXPECT_NEAR(o->transform()->position().z, 2.5f, 0.1f);
    // The collider belongs to the body: one hit, and it moved with it.
    RaycastHit hits[4];
    EXPECT_EQ(Physics::RaycastNonAlloc(Vec3(0, 5, 2.5f), Vec3(0, -1, 0), hits, 4), 1);
    EXPECT_EQ(o->GetComponent<Collider>()->attachedRigidbody(), body);
}

INSTANTIATE_TEST_SUITE_P(Orders, RuntimeAddTest, ::testing::Values(AddOrder{false}, AddOrder{true}));

TEST_F(RigidbodyTest, DestroyedOrInactiveObjectsLeaveTheSimulation) {
    Ground();
    Rigidbody* a = Ball(Vec3(0, 2, 0));
    Rigidbody* b = Ball(Vec3(4, 2, 0));
    Frames(5);
    Destroy(a->gameObject());
    Frames(5);
    // The ray runs from y = 5 down to y = 1 and stops above the ground, so a hit could come only
    // from a ball.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 4.0f));
    b->gameObject()->SetActive(false);
    Frames(5);
    EXPECT_FALSE(Physics::Raycast(Vec3(4, 5, 0), Vec3(0, -1, 0), 4.0f));
    const float y = b->transform()->position().y;
    b->gameObject()->SetActive(true);
    // No frame has run since reactivation, so the collider must be back at once.
    EXPECT_TRUE(Physics::Raycast(Vec3(4, 5, 0), Vec3(0, -1, 0), 4.0f));
    Frames(5);
    EXPECT_LT(b->transform()->position().y, y);
}

TEST_F(RigidbodyTest, SimulationGoesWithTheLastPhysicalObject) {
    GameObject* g = Ground();
    EXPECT_NE(PhysicsWorld::Find(world), nullptr);
    Destroy(g);
    EXPECT_EQ(PhysicsWorld::Find(world), nullptr);
    Frames(2);
    Ground();
    EXPECT_NE(PhysicsWorld::Find(world), nullptr);
}

TEST_F(RigidbodyTest, WorldTeardownWithBodiesLeavesNoSimulationBehind) {
    {
        // At the closing brace the scope ends before the world, and the world then goes down with
        // its objects still alive.
        World inner;
        World::Scope scope(inner);
        GameObject::Create("Box")->AddComponent<BoxCollider>();
        Ball(Vec3(0, 3, 0));
        inner.Run(3);
        EXPECT_NE(PhysicsWorld::Find(inner), nullptr);
    }
    // The fixture's own world holds no physical object here, so a simulation found now would be a
    // leftover from the inner one.
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
}

TEST_F(RigidbodyTest, TimeScaleZeroFreezesBodies) {
    Rigidbody* body = Ball(Vec3(0, 5, 0));
    body->AddForce(Vec3(1, 0, 0), ForceMode::VelocityChange);
    Frames(3);
    const Vec3 before = body->transform()->position();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(body->transform()->position(), before);
    Time::SetTimeScale(1);
    Frames(3);
    EXPECT_LT(body->transform()->position().y, before.y);
}

TEST_F(RigidbodyTest, MovingADynamicObjectTeleportsItsBody) {
    Rigidbody* body = Ball(Vec3(0, 5, 0));
    body->useGravity = false;
    // After two frames the body has a pose of its own; writing that back over the new position
    // would return the ball to x = 0.
    Frames(2);
    body->transform()->SetPosition(Vec3(10, 0, 0));
    Frames(2);
    EXPECT_NEAR(body->transform()->position().x, 10.0f, 1e-4f);
    EXPECT_TRUE(Physics::Raycast(Vec3(10, 5, 0), Vec3(0, -1, 0), 10.0f));
}

// A body at rest may sleep once it has been slower than both sleep speeds for its sleep time.
struct SleepCase {
    const char* name;
    float sleepSpeed, sleepTime;
    double earliest, latest;  // seconds after the drop it first sleeps (latest past the run: never)
};
class SleepTest : public RigidbodyTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SleepTest, ABodySleepsOnceStillForItsSleepTime) {
    const SleepCase& c = GetParam();
    Ground();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(Vec3(0, 0.7f, 0));  // falls 0.2 m: lands after 0.2 s
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    body->sleepSpeed = c.sleepSpeed;
    body->sleepTime = c.sleepTime;
    // Means not asleep yet. If it survives the 240 frames, 4 s, it lies between the 1e8 and 1e10
    // of the case that must never sleep.
    double asleepAt = 1e9;
    for (int frame = 1; frame <= 240 && asleepAt > 1e8; ++frame) {
        Frames(1);
        if (body->IsSleeping()) asleepAt = frame / 60.0;
    }
    EXPECT_GE(asleepAt, c.earliest) << c.name;
    EXPECT_LE(asleepAt, c.latest) << c.name;
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f) << c.name;
}

// The crate lands after about 0.2 s, so sleep is due near 0.2 + 0.3 = 0.5 s for quick and 0.2 +
// 2.0 = 2.2 s for default, both inside their windows. No speed is below 0, so the last case cannot
// fall asleep.
INSTANTIATE_TEST_SUITE_P(Settings, SleepTest,
                         ::testing::Values(SleepCase{"quick", 0.1f, 0.3f, 0.45, 0.8},
                                           SleepCase{"default", 0.8f, 2.0f, 2.0, 2.6},
                                           SleepCase{"never slow enough", 0.0f, 0.3f, 1e8, 1e10}),
                         [](const auto& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "never slow enough" becomes never_slow_enough.
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(RigidbodyTest, ANewBodyTakesItsDragAtOnce) {
    // The default angular drag, never changed: the body must still be damped.
    Rigidbody* body = Ball(Vec3(0, 5, 0));
    body->useGravity = false;
    body->SetAngularVelocity(Vec3(0, 10, 0));
    Seconds(1);
    // 0.05 per second: 10 rad/s falls to about 9.5.
    EXPECT_NEAR(glm::length(body->angularVelocity()), 10.0f * std::exp(-0.05f), 0.05f);
}

// The ground's surface: friction stops a sliding box, rolling friction a rolling ball; without them
// both keep going.
struct SurfaceCase {
    const char* name;
    bool ball;
    float friction, rollingFriction;
    bool stops;
};
class SurfaceTest : public RigidbodyTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceTest, TheGroundsSurfaceSlowsWhatMovesOnIt) {
    const SurfaceCase& c = GetParam();
    auto* ground = Ground()->GetComponent<BoxCollider>();
    ground->friction = c.friction;
    ground->rollingFriction = c.rollingFriction;
    GameObject* o = GameObject::Create("Mover");
    o->transform()->SetPosition(Vec3(0, 0.5f, 0));
    if (c.ball)
        o->AddComponent<SphereCollider>();
    else
        o->AddComponent<BoxCollider>();
    auto* body = o->AddComponent<Rigidbody>();
    body->sleepSpeed = 0;  // keeps it awake: the test reads its speed
    Frames(1);
    body->SetVelocity(Vec3(2, 0, 0));
    // A matching spin, 4 * 0.5 = 2, keeps the contact point from slipping, so ordinary friction
    // has nothing to brake.
    if (c.ball) body->SetAngularVelocity(Vec3(0, 0, -4));  // rolling along +x on a 0.5 radius
    Seconds(2);
    if (c.stops)
        EXPECT_LT(glm::length(body->velocity()), 0.05f) << c.name;
    else
        EXPECT_GT(glm::length(body->velocity()), 1.0f) << c.name;
}

// The two boxes differ only in friction and the two balls only in rolling friction, so a changed
// result points at one setting.
INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceTest,
                         ::testing::Values(SurfaceCase{"box on ice", false, 0.0f, 0.0f, false},
                                           SurfaceCase{"box on wood", false, 0.5f, 0.0f, true},
                                           SurfaceCase{"ball rolling freely", true, 0.5f, 0.0f, false},
                                           SurfaceCase{"ball on a rug", true, 0.5f, 0.3f, true}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

}  // namespace
