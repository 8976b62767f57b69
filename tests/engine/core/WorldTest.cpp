/*
 * Checks that worlds living side by side keep their clocks, routines, input, cameras and lights
 * apart, and that the current world is tracked correctly. A World::Scope decides where new objects
 * and static calls go, while running a world makes it current for its own callbacks. The
 * recorder's log is shared by all worlds, so tests empty it before the step they want to observe.
 * The later tests replace or destroy worlds while scopes and handles still refer to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/core/LifecycleRecorder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

using namespace eng;

namespace coretest {
namespace {

using Log = std::vector<std::string>;

// Waits before counting, so starting it adds nothing and the count equals the frames it was
// resumed in. It never finishes by itself, and the counter must outlive it.
Routine CountFrames(int* frames) {
    for (;;) {
        co_await NextFrame{};
        ++*frames;
    }
}

Routine MarkAfter(float seconds, bool* done) {
    co_await WaitForSeconds(seconds);
    *done = true;
}

/// A root object with a recorder, made in the given world.
LifecycleRecorder* MakeIn(World& world, const std::string& name) {
    // Ends on return, so the caller's current world is unchanged.
    World::Scope scope(world);
    return GameObject::Create(name)->AddComponent<LifecycleRecorder>();
}

// Swapping leaves the shared log empty, so the next call returns only what was logged in between.
Log Take() {
    Log out;
    out.swap(LifecycleRecorder::Log());
    return out;
}

/// Two worlds alive side by side (a preview beside the game, the next level built early); none is
/// current unless a test opens a scope.
class TwoWorlds : public ::testing::Test {
  protected:
    TwoWorlds() {
        eng::Log::SetStderrEnabled(false);
        // The log is static and would otherwise carry entries over from an earlier test.
        LifecycleRecorder::Log().clear();
    }
    ~TwoWorlds() override { eng::Log::SetStderrEnabled(true); }
    World a, b;
};

TEST_F(TwoWorlds, EachSteppedWorldKeepsItsOwnClock) {
    a.Run(3);
    World later;  // a world made afterwards resets nobody's clock
    b.Run(1);
    EXPECT_EQ(a.Clock().frameCount, 3u);
    EXPECT_EQ(b.Clock().frameCount, 1u);
    EXPECT_EQ(later.Clock().frameCount, 0u);

    {
        World::Scope scope(a);
        // The static setter acts on the current world, hence the scope.
        Time::SetTimeScale(0);
    }
    a.Run(1);
    b.Run(1);
    EXPECT_NEAR(a.Clock().time, 3.0 / 60, 1e-9);  // scaled time stopped in a only
    EXPECT_NEAR(a.Clock().unscaledTime, 4.0 / 60, 1e-9);
    EXPECT_NEAR(b.Clock().time, 2.0 / 60, 1e-9);

    // The static clock reads the world whose frame is running.
    std::vector<uint64_t> seenA, seenB;
    MakeIn(a, "A")->hook = [&](LifecycleRecorder&, std::string_view step) {
        if (step == "Update") seenA.push_back(Time::frameCount());
    };
    MakeIn(b, "B")->hook = [&](LifecycleRecorder&, std::string_view step) {
        if (step == "Update") seenB.push_back(Time::frameCount());
    };
    a.Step(1.0 / 60);
    b.Step(1.0 / 60);
    a.Step(1.0 / 60);
    // a had run 3 + 1 frames and b 1 + 1 before the hooks were set, so their next frames are 5 and
    // 6 for a, and 3 for b.
    EXPECT_EQ(seenA, (std::vector<uint64_t>{5, 6}));
    EXPECT_EQ(seenB, (std::vector<uint64_t>{3}));
}

TEST_F(TwoWorlds, RoutinesResumeOnlyInTheFramesOfTheirBehavioursWorld) {
    LifecycleRecorder* inA = MakeIn(a, "A");
    LifecycleRecorder* inB = MakeIn(b, "B");
    int framesA = 0, framesB = 0;
    bool waitedA = false;
    const RoutineHandle countA = inA->StartRoutine(CountFrames(&framesA));
    const RoutineHandle countB = inB->StartRoutine(CountFrames(&framesB));
    // At 60 frames a second the wait is over within the 30 frames a runs below.
    inA->StartRoutine(MarkAfter(0.5f, &waitedA));
    EXPECT_EQ(a.Routines().RunningCount(), 2u);
    EXPECT_EQ(b.Routines().RunningCount(), 1u);

    b.Run(60);  // a second of b's frames: a's routines neither resume nor see b's clock
    EXPECT_EQ(framesA, 0);
    EXPECT_EQ(framesB, 60);
    EXPECT_FALSE(waitedA);
    a.Run(30);
    EXPECT_EQ(framesA, 30);
    EXPECT_TRUE(waitedA);

    // Each handle names its own world's routine, whichever world is current when it is asked.
    World::Scope scope(b);
    inB->StopRoutine(countB);
    EXPECT_FALSE(countB.IsRunning());
    EXPECT_TRUE(countA.IsRunning());
    // Only the counter is left in a, as the waiting routine has finished.
    EXPECT_EQ(a.Routines().RunningCount(), 1u);
}

TEST_F(TwoWorlds, CallbacksAndFirstRoutineStepsRunWithTheirOwnWorldCurrent) {
    LifecycleRecorder* inA = MakeIn(a, "A");
    // Switched off before the hook is set, so the hook sees just the activation made while b is
    // current.
    inA->gameObject()->SetActive(false);
    std::vector<World*> seen;
    inA->hook = [&](LifecycleRecorder&, std::string_view step) {
        if (step != "OnEnable") return;
        seen.push_back(World::CurrentOrNull());
        GameObject::Create("MadeOnEnable");
    };
    World::Scope scope(b);
    inA->gameObject()->SetActive(true);
    // The vector is passed as a parameter because a coroutine copies its parameters into its
    // frame, but reaches captures through the lambda object.
    auto firstStep = [](std::vector<World*>* out) -> Routine {
        out->push_back(World::CurrentOrNull());
        co_return;
    };
    inA->StartRoutine(firstStep(&seen));
    // The first entry comes from OnEnable, the second from the routine's first step, which runs
    // inside StartRoutine without waiting for a frame.
    EXPECT_EQ(seen, (std::vector<World*>{&a, &a}));
    EXPECT_NE(a.Find("MadeOnEnable"), nullptr);
    EXPECT_EQ(b.Find("MadeOnEnable"), nullptr);
    EXPECT_EQ(World::CurrentOrNull(), &b);
}

TEST_F(TwoWorlds, CamerasAndLightsAreListedInTheirOwnWorld) {
    Camera* camA;
    Camera* camB;
    {
        World::Scope scope(a);
        // Both worlds use the same object name, so only the current world can decide which camera
        // main() returns.
        camA = GameObject::Create("Main Camera")->AddComponent<Camera>();
    }
    {
        World::Scope scope(b);
        camB = GameObject::Create("Main Camera")->AddComponent<Camera>();
        GameObject::Create("Sun")->AddComponent<Light>();
    }
    ASSERT_EQ(a.Cameras().All().size(), 1u);
    EXPECT_EQ(a.Cameras().All()[0].Get(), camA);
    EXPECT_TRUE(a.Lights().All().empty());
    EXPECT_EQ(b.Lights().All().size(), 1u);
    {
        World::Scope scope(b);
        EXPECT_EQ(Camera::main(), camB);
    }
    {
        World::Scope scope(a);
        EXPECT_EQ(Camera::main(), camA);
        // Disabling takes the camera off its world's list, which is why a's list is empty below
        // although the object still exists.
        camA->SetEnabled(false);
        EXPECT_EQ(Camera::main(), nullptr);
    }
    EXPECT_TRUE(a.Cameras().All().empty());
    EXPECT_EQ(b.Cameras().All().size(), 1u);
}

TEST_F(TwoWorlds, InputGoesToTheCurrentWorldAndEachFrameClearsOnlyItsOwnEdges) {
    {
        World::Scope scope(a);
        Input::InjectPointerDown({10, 20});
        EXPECT_TRUE(Input::GetMouseButtonDown());
    }
    {
        World::Scope scope(b);
        EXPECT_FALSE(Input::GetMouseButton());
        Input::InjectKeyDown(KeyCode::Escape);
    }
    b.Step(1.0 / 60);
    EXPECT_TRUE(a.Input().GetMouseButtonDown());  // b's frame left a's edge alone
    // A press lasts through its own world's next frame and is then cleared, while the held state
    // stays until a release.
    EXPECT_FALSE(b.Input().GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(b.Input().GetKey(KeyCode::Escape));
    a.Step(1.0 / 60);
    EXPECT_FALSE(a.Input().GetMouseButtonDown());
    EXPECT_TRUE(a.Input().GetMouseButton());
    EXPECT_EQ(a.Input().mousePosition(), glm::vec2(10, 20));
}

class WorldReplacement : public TwoWorlds {};

TEST_F(WorldReplacement, MovingTheNextWorldInDropsTheOldOneAndLeavesCurrentAlone) {
    auto current = std::make_unique<World>();
    LifecycleRecorder* old = MakeIn(*current, "Old");
    int oldFrames = 0;
    const RoutineHandle oldRoutine = old->StartRoutine(CountFrames(&oldFrames));
    current->Run(2);
    auto next = std::make_unique<World>();  // the next level, built before the old one goes
    MakeIn(*next, "New");
    // Discards what making both objects and running the old one logged, so that the next call
    // shows the teardown alone.
    Take();

    World::Scope outer(a);
    // The assignment destroys the old world, while neither it nor its replacement is current.
    current = std::move(next);
    EXPECT_EQ(Take(), (Log{"Old.OnDisable", "Old.OnDestroy"}));
    EXPECT_EQ(World::CurrentOrNull(), &a);  // the old world's end made no other world current
    EXPECT_FALSE(oldRoutine.IsRunning());   // its world is gone; the handle names nothing

    current->Run(2);
    // Start comes once, in the first frame, because the new world had not run before it was moved
    // in.
    EXPECT_EQ(Take(), (Log{"New.Start", "New.Update", "New.LateUpdate", "New.Update", "New.LateUpdate"}));
    EXPECT_EQ(current->Clock().frameCount, 2u);
    EXPECT_EQ(oldFrames, 2);
    {
        World::Scope scope(*current);
        GameObject::Create("Later");
    }
    EXPECT_NE(current->Find("Later"), nullptr);
    EXPECT_EQ(a.Find("Later"), nullptr);
}

TEST_F(WorldReplacement, AScopeWhoseWorldWasReplacedNamesNoWorld) {
    auto current = std::make_unique<World>();
    World::Scope scope(*current);
    GameObject::Create("Old");
    // The replacement is built before the old world is deleted, so the two cannot share an address
    // and the scope cannot come to name the new one by chance.
    current = std::make_unique<World>();  // the old world goes while the scope still names it
    EXPECT_FALSE(World::HasCurrent());
    EXPECT_EQ(Time::frameCount(), 0u);  // static reads see a still clock, not freed memory
    // The statement runs in a child process, so turning stderr on there leaves this one quiet; the
    // message has to reach stderr to be matched.
    EXPECT_DEATH(
        {
            eng::Log::SetStderrEnabled(true);
            GameObject::Create("Lost");
        },
        "no world current.*Lost");
}

TEST(WorldScope, ScopesNestAndEndInReverseOrder) {
    World a, b;
    EXPECT_FALSE(World::HasCurrent());
    {
        World::Scope inA(a);
        {
            World::Scope inB(b);
            EXPECT_EQ(&World::Current(), &b);
        }
        EXPECT_EQ(&World::Current(), &a);
        {
            World gone;  // a world that is not current changes nothing when it goes
        }
        EXPECT_EQ(&World::Current(), &a);
    }
    EXPECT_FALSE(World::HasCurrent());
}

TEST(WorldScopeDeathTest, CreatingAnObjectWithNoCurrentWorldFailsClearly) {
    // A world left current by something else would let the creation succeed, so the precondition
    // is asserted first.
    ASSERT_FALSE(World::HasCurrent());
    EXPECT_DEATH(
        {
            eng::Log::SetStderrEnabled(true);
            GameObject::Create("Orphan");
        },
        "no world current.*Orphan");
}

#ifndef NDEBUG
// The outer scope is held by a pointer so that it can be ended early, which scopes on the stack
// cannot do. Builds with NDEBUG leave this test out.
TEST(WorldScopeDeathTest, AScopeEndingBeforeAnInnerOneIsCaught) {
    World a, b;
    EXPECT_DEATH(
        {
            eng::Log::SetStderrEnabled(true);
            auto inA = std::make_unique<World::Scope>(a);
            World::Scope inB(b);
            inA.reset();
        },
        "reverse order");
}
#endif

}  // namespace
}  // namespace coretest
