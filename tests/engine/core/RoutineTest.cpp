/*
 * Drives coroutine routines through an owner component and simulated frames, and reads the result
 * from a shared log, frame counts and handles. StartRoutine runs a routine up to its first wait;
 * w.Frames then advances the world, resuming due routines between Update and LateUpdate. Take
 * hands over the log and empties it, so a test calls it before the steps whose lines it wants to
 * compare. The cases cover waits, nested routines, stopping, changes to the owner, reused slots,
 * exceptions and the reuse of frame memory.
 */
#include <stdexcept>

#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/core/CoreTest.h"

using namespace eng;

namespace coretest {
namespace {

class RoutineTest : public CoreTest {
  protected:
    // Take drops what creating the owner logged, so each test starts from an empty log.
    RoutineTest() : owner(Recorded("Owner")) { Take(); }
    LifecycleRecorder* owner;

    /// Writes "tag:n" before each wait on a frame, forever.
    static Routine Ticker(std::string tag) {
        // The loop has no end, so this routine stops only from outside, by its handle or through
        // its owner.
        for (int n = 0;; ++n) {
            LifecycleRecorder::Log().push_back(tag + ":" + std::to_string(n));
            co_await NextFrame{};
        }
    }
    /// Notes the frame count at the start and after the wait.
    template <class Wait>
    static Routine Waiter(const Wait& wait, std::vector<uint64_t>* frames) {
        frames->push_back(Time::frameCount());
        // wait is a reference even inside the coroutine, so the caller's object must live until
        // the routine has passed this point. The vector must outlive it too.
        co_await wait;
        frames->push_back(Time::frameCount());
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
    RoutineHandle h = owner->StartRoutine(Ticker("t"));
    EXPECT_EQ(Take(), (Log{"t:0"}));
    EXPECT_TRUE(h.IsRunning());
    w.Frames(2);
    // Start belongs to the owner's first frame alone, and each resume falls after Update and
    // before LateUpdate.
    EXPECT_EQ(Take(), (Log{"Owner.Start", "Owner.Update", "t:1", "Owner.LateUpdate", "Owner.Update", "t:2",
                           "Owner.LateUpdate"}));
}

TEST_F(RoutineTest, RoutineStartedDuringUpdateResumesNextFrame) {
    owner->hook = [](LifecycleRecorder& self, std::string_view step) {
        // The first step runs at once and writes t:0 inside Start. The same frame's resume pass
        // must then skip the new routine, or t:1 would show up before the first LateUpdate.
        if (step == "Start") self.StartRoutine(Ticker("t"));
    };
    w.Frames(2);
    EXPECT_EQ(Take(), (Log{"Owner.Start", "t:0", "Owner.Update", "Owner.LateUpdate", "Owner.Update", "t:1",
                           "Owner.LateUpdate"}));
}

TEST_F(RoutineTest, ScaledWaitStopsAtTimeScaleZeroRealWaitDoesNot) {
    std::vector<uint64_t> scaled, real;
    WaitForSeconds oneScaled(0.5f);
    WaitForSecondsRealtime oneReal(0.5f);
    owner->StartRoutine(Waiter(oneScaled, &scaled));
    owner->StartRoutine(Waiter(oneReal, &real));
    Time::SetTimeScale(0);
    // Half a second is 30 frames here, so one frame lasts 1/60 s. At scale zero the real wait ends
    // at frame 30, while the scaled one makes no progress in 60 frames.
    w.Frames(60);
    EXPECT_EQ(scaled.size(), 1u);
    EXPECT_EQ(real, (std::vector<uint64_t>{0, 30}));
    Time::SetTimeScale(1);
    // The scaled wait still needs its full 30 frames: 29 are not enough, and the next one ends it
    // at 60 + 30 = 90.
    w.Frames(29);
    EXPECT_EQ(scaled.size(), 1u);
    w.Frames(1);
    EXPECT_EQ(scaled, (std::vector<uint64_t>{0, 90}));
}

TEST_F(RoutineTest, SharedWaitObjectTimesEachRoutineFromItsOwnStart) {
    const WaitForSeconds shared(1.0f);
    std::vector<uint64_t> first, second;
    owner->StartRoutine(Waiter(shared, &first));
    w.Frames(30);
    // Starts at frame 30 and must end at 30 + 60 = 90. Were the start time kept in the shared
    // object, this second start would disturb the first wait, due at frame 60.
    owner->StartRoutine(Waiter(shared, &second));
    w.Frames(30);
    EXPECT_EQ(first, (std::vector<uint64_t>{0, 60}));
    EXPECT_EQ(second.size(), 1u);
    w.Frames(30);
    EXPECT_EQ(second, (std::vector<uint64_t>{30, 90}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItOnTheSameOwnerAndContinuesWhenItEnds) {
    auto child = [](int frames) -> Routine {
        LifecycleRecorder::Log().push_back("child.begin");
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        LifecycleRecorder::Log().push_back("child.end");
    };
    // The captures live in the closure, not in the coroutine frame, so the lambda must outlive the
    // routine it starts.
    auto parent = [&]() -> Routine {
        LifecycleRecorder::Log().push_back("parent.begin");
        co_await child(2);
        LifecycleRecorder::Log().push_back("parent.middle");
        co_await child(0);
        LifecycleRecorder::Log().push_back("parent.end");
    };
    owner->SetEnabled(false);  // only the routines write now
    Take();
    RoutineHandle h = owner->StartRoutine(parent());
    EXPECT_EQ(Take(), (Log{"parent.begin", "child.begin"}));
    w.Frames(1);
    EXPECT_TRUE(Take().empty());
    w.Frames(1);
    // child(2) ends in the second frame and the parent goes on in the same frame. child(0) never
    // waits, so its await completes without costing another frame.
    EXPECT_EQ(Take(), (Log{"child.end", "parent.middle", "child.begin", "child.end", "parent.end"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(RoutineScheduler::Instance().RunningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    std::vector<uint64_t> frames;
    auto slow = [](int n) -> Routine {
        for (int i = 0; i < n; ++i) co_await NextFrame{};
    };
    auto watcher = [](RoutineHandle target, std::vector<uint64_t>* frames) -> Routine {
        co_await target;
        frames->push_back(Time::frameCount());
    };
    LifecycleRecorder* other = Recorded("Other");
    RoutineHandle h = other->StartRoutine(slow(3));
    owner->StartRoutine(watcher(h, &frames));
    w.Frames(2);
    EXPECT_TRUE(frames.empty());
    w.Frames(1);
    // The target ends at frame 3 and its watcher, though on another owner, resumes within that
    // frame.
    EXPECT_EQ(frames, (std::vector<uint64_t>{3}));

    // A finished routine's handle is over at once.
    owner->StartRoutine(watcher(h, &frames));
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(RoutineTest, StoppingAParentStopsTheRoutineItAwaits) {
    auto child = []() -> Routine { return Ticker("child"); };
    auto parent = [&]() -> Routine {
        co_await child();
        LifecycleRecorder::Log().push_back("parent.after");
    };
    owner->SetEnabled(false);
    RoutineHandle h = owner->StartRoutine(parent());
    w.Frames(1);
    // Were only the parent stopped, the child would go on logging in the next three frames.
    owner->StopRoutine(h);
    Take();
    w.Frames(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(RoutineScheduler::Instance().RunningCount(), 0u);
}

// How the owner changes, and whether its routines go on afterwards.
struct OwnerChange {
    const char* name;
    void (*change)(LifecycleRecorder& owner);
    bool keepsRunning;
};

class RoutineOwnerChange : public RoutineTest, public ::testing::WithParamInterface<OwnerChange> {};

TEST_P(RoutineOwnerChange, RoutinesFollowTheOwnersLife) {
    RoutineHandle h = owner->StartRoutine(Ticker("t"));
    GetParam().change(*owner);
    Take();
    w.Frames(2);
    size_t ticks = 0;
    // rfind with position 0 tests for the prefix, so lifecycle lines are not counted. t:0 went
    // away with the Take above, which leaves two ticks for two frames.
    for (auto& line : Take()) ticks += line.rfind("t:", 0) == 0;
    EXPECT_EQ(ticks, GetParam().keepsRunning ? 2u : 0u);
    EXPECT_EQ(h.IsRunning(), GetParam().keepsRunning);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineOwnerChange,
    ::testing::Values(
        OwnerChange{"Disabled", [](LifecycleRecorder& o) { o.SetEnabled(false); }, true},
        OwnerChange{"Deactivated", [](LifecycleRecorder& o) { o.gameObject()->SetActive(false); }, false},
        OwnerChange{"DeactivatedAndBack",
                    [](LifecycleRecorder& o) {
                        o.gameObject()->SetActive(false);
                        // Coming back to life does not revive a routine that deactivation ended.
                        o.gameObject()->SetActive(true);
                    },
                    false},
        OwnerChange{"ParentDeactivated",
                    [](LifecycleRecorder& o) {
                        GameObject* p = GameObject::Create("P");
                        o.transform()->SetParent(p->transform());
                        p->SetActive(false);
                    },
                    false},
        OwnerChange{"ComponentDestroyed", [](LifecycleRecorder& o) { Destroy(&o); }, false},
        OwnerChange{"ObjectDestroyed", [](LifecycleRecorder& o) { Destroy(o.gameObject()); }, false},
        OwnerChange{"StopAll", [](LifecycleRecorder& o) { o.StopAllRoutines(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, RoutineMayStopItselfOrDeactivateItsObject) {
    RoutineHandle self;
    auto stopper = [&]() -> Routine {
        // StartRoutine runs the first step before it returns, so self is still empty then. Waiting
        // a frame lets the assignment happen first.
        co_await NextFrame{};
        owner->StopRoutine(self);
        LifecycleRecorder::Log().push_back("after stop");  // runs on to the next wait, then ends
        co_await NextFrame{};
        LifecycleRecorder::Log().push_back("never");
    };
    LifecycleRecorder* other = Recorded("Other");
    auto deactivator = [&]() -> Routine {
        co_await NextFrame{};
        other->gameObject()->SetActive(false);
        co_await NextFrame{};
        LifecycleRecorder::Log().push_back("never");
    };
    owner->SetEnabled(false);
    self = owner->StartRoutine(stopper());
    other->SetEnabled(false);
    RoutineHandle second = other->StartRoutine(deactivator());
    Take();
    w.Frames(3);
    EXPECT_EQ(Take(), (Log{"after stop"}));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(RoutineScheduler::Instance().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectFromAChildRoutineEndsTheParentToo) {
    auto child = [&]() -> Routine {
        owner->gameObject()->SetActive(false);
        co_return;
    };
    auto parent = [&]() -> Routine {
        co_await child();
        LifecycleRecorder::Log().push_back("parent went on");
        co_await child();
    };
    RoutineHandle h = owner->StartRoutine(parent());
    // All of this happens inside StartRoutine: the parent reaches its await, the child deactivates
    // the owner, and the handle comes back already finished.
    EXPECT_EQ(Take(), (Log{"Owner.OnDisable"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(RoutineScheduler::Instance().RunningCount(), 0u);
}

TEST_F(RoutineTest, StaleHandleStopsNothingAfterItsSlotIsReused) {
    auto once = []() -> Routine { co_await NextFrame{}; };
    RoutineHandle finished = owner->StartRoutine(once());
    w.Frames(1);
    ASSERT_FALSE(finished.IsRunning());
    RoutineHandle fresh = owner->StartRoutine(Ticker("t"));
    ASSERT_EQ(fresh.slot, finished.slot);  // the freed slot is taken again
    // The two handles share a slot number, so the scheduler needs more than the slot to tell them
    // apart. Otherwise this would stop the fresh routine.
    owner->StopRoutine(finished);
    EXPECT_TRUE(fresh.IsRunning());
    owner->StopRoutine(fresh);
    EXPECT_FALSE(fresh.IsRunning());
    owner->StopRoutine(RoutineHandle{});
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture capture;
    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("needle snapped");
    };
    RoutineHandle bad = owner->StartRoutine(thrower());
    RoutineHandle good = owner->StartRoutine(Ticker("t"));
    w.Frames(2);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    EXPECT_EQ(capture.Count("needle snapped"), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "needle snapped"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    LogCapture capture;
    owner->gameObject()->SetActive(false);
    RoutineHandle h = owner->StartRoutine(Ticker("t"));
    EXPECT_TRUE(h.Empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Owner"));
    EXPECT_TRUE(Take().size() == 1u);  // only the OnDisable
}

TEST_F(RoutineTest, SteadyRestartsReuseRoutineFrames) {
    auto once = []() -> Routine { co_await NextFrame{}; };
    // Warm-up rounds let the pool obtain the memory it needs before the count is taken.
    for (int i = 0; i < 4; ++i) {
        owner->StartRoutine(once());
        w.Frames(1);
    }
    const size_t before = RoutineFramePool::SystemAllocations();
    for (int i = 0; i < 100; ++i) {
        owner->StartRoutine(once());
        w.Frames(1);
    }
    EXPECT_EQ(RoutineFramePool::SystemAllocations(), before);
}

}  // namespace
}  // namespace coretest
