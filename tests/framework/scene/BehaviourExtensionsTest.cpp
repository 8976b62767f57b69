/*
 * Checks the helpers that start, stop and delay routines on behalf of a component, with handles
 * kept in the component's own variables. The Safe variants stop whatever the given variable holds
 * before they store a new handle; plain delays are independent of one another. Small routines
 * count frames or record the frame in which they resume, so the expected values follow from the
 * number of steps run. Each test has its own world and host object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "framework/scene/BehaviourExtensions.h"
#include "support/TestSupport.h"

using fw::BehaviourExtensions;

namespace {

// The second handle lets a test run a routine that the first variable knows nothing about.
struct Host : eng::Behaviour {
    eng::RoutineHandle routine;
    eng::RoutineHandle other;
};

// Counts before it waits, so the counter is 1 right after the start and 1 + n after n frames. It
// doesn't end by itself and has to be stopped.
eng::Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await eng::NextFrame{};
    }
}

// Takes the wait by pointer so that two routines can share one object. Both pointers must stay
// valid until the routine has resumed.
eng::Routine WaitOnce(const eng::WaitForSeconds* wait, std::vector<uint64_t>* resumedAt) {
    co_await *wait;
    resumedAt->push_back(eng::Time::frameCount());
}

// A fixed 1/60 step, so one second is 60 frames.
constexpr int kFramesPerSecond = 60;

class BehaviourExtensionsTest : public ::testing::Test {
  protected:
    // The order of these members matters: they are initialised from top to bottom, and the object
    // needs the world just as the host needs the object.
    testsupport::WorldFixture w;
    eng::GameObject* object = eng::GameObject::Create("Host");
    Host* host = object->AddComponent<Host>();
};

TEST_F(BehaviourExtensionsTest, SafeStartWithEmptyVariableStoresAndRunsFirstStep) {
    int counter = 0;
    BehaviourExtensions::SafeStartRoutine(host, host->routine, CountFrames(&counter));
    // The first step ran inside the start call, before any frame; two more frames bring the count
    // to 3.
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(host->routine.IsRunning());
    w.Frames(2);
    EXPECT_EQ(counter, 3);
}

TEST_F(BehaviourExtensionsTest, SafeStartStopsTheRoutineHeldInTheVariable) {
    int first = 0, second = 0;
    BehaviourExtensions::SafeStartRoutine(host, host->routine, CountFrames(&first));
    // The variable is overwritten by the next start, so a copy is needed to ask about the old
    // routine.
    const eng::RoutineHandle old = host->routine;
    BehaviourExtensions::SafeStartRoutine(host, host->routine, CountFrames(&second));
    EXPECT_FALSE(old.IsRunning());
    EXPECT_NE(host->routine, old);
    w.Frames(3);
    // The first routine got no further than its opening step, while the second has that step and
    // three frames, 1 + 3 = 4.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);
}

TEST_F(BehaviourExtensionsTest, VariableKeepsHandleOfFinishedRoutineUntilStopped) {
    BehaviourExtensions::SafeDelayExecute(host, host->routine, 0.0f, {});
    w.Frames(2);
    // A finished routine doesn't clear the variable. Empty tells whether a handle is held, and
    // IsRunning whether its routine is still going.
    EXPECT_FALSE(host->routine.Empty());
    EXPECT_FALSE(host->routine.IsRunning());
    BehaviourExtensions::SafeStopRoutine(host, host->routine);
    EXPECT_TRUE(host->routine.Empty());
}

TEST_F(BehaviourExtensionsTest, SafeStopOnEmptyVariableStopsNothing) {
    int counter = 0;
    // This routine runs on the same host but in the other variable, so stopping through the empty
    // one must not touch it.
    BehaviourExtensions::SafeStartRoutine(host, host->other, CountFrames(&counter));
    BehaviourExtensions::SafeStopRoutine(host, host->routine);
    EXPECT_TRUE(host->routine.Empty());
    w.Frames(1);
    EXPECT_EQ(counter, 2);
}

TEST_F(BehaviourExtensionsTest, SafeStopStopsAndClears) {
    int counter = 0;
    BehaviourExtensions::SafeStartRoutine(host, host->routine, CountFrames(&counter));
    BehaviourExtensions::SafeStopRoutine(host, host->routine);
    EXPECT_TRUE(host->routine.Empty());
    w.Frames(2);
    EXPECT_EQ(counter, 1);
}

// A routine whose first step restarts its own variable must not keep running beside its successor,
// and the variable must end up holding the successor.
TEST_F(BehaviourExtensionsTest, FirstStepThatRestartsTheSameVariableLeavesOnlyTheSuccessor) {
    int outer = 0, inner = 0;
    // The host and counters are passed as parameters because a coroutine copies those into its own
    // frame, whereas captures would stay behind in the lambda object.
    auto restarting = [](Host* h, int* outerCount, int* innerCount) -> eng::Routine {
        // This runs during the routine's own first step, before the outer start call has returned,
        // so the outer call must not store its handle over the successor's.
        BehaviourExtensions::SafeStartRoutine(h, h->routine, CountFrames(innerCount));
        for (;;) {
            ++*outerCount;
            co_await eng::NextFrame{};
        }
    };
    BehaviourExtensions::SafeStartRoutine(host, host->routine, restarting(host, &outer, &inner));
    ASSERT_TRUE(host->routine.IsRunning());
    w.Frames(3);
    // The replaced routine still runs on to its first wait, which gives 1, and is not resumed. The
    // successor counts 1 + 3 = 4.
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 4);
    // Stopping through the variable must reach the successor; if the variable held the outer
    // handle, the inner count would go on to 5.
    BehaviourExtensions::SafeStopRoutine(host, host->routine);
    w.Frames(1);
    EXPECT_EQ(inner, 4);
}

TEST_F(BehaviourExtensionsTest, SecondSafeDelayExecuteCancelsFirstAndCountsItsOwnDelay) {
    std::vector<int> fired;
    BehaviourExtensions::SafeDelayExecute(host, host->routine, 1.0f,
                                          eng::Action<>([&] { fired.push_back(1); }));
    w.Frames(30);
    BehaviourExtensions::SafeDelayExecute(host, host->routine, 1.0f,
                                          eng::Action<>([&] { fired.push_back(2); }));
    // The restart at frame 30 moves the deadline to frame 90. These frames end at 89 and pass
    // frame 60, where the cancelled callback would have fired.
    w.Frames(kFramesPerSecond - 1);
    EXPECT_TRUE(fired.empty());
    w.Frames(1);
    EXPECT_EQ(fired, std::vector<int>{2});
    // Another full second shows that the callback fires once and doesn't repeat.
    w.Frames(kFramesPerSecond);
    EXPECT_EQ(fired, std::vector<int>{2});
}

TEST_F(BehaviourExtensionsTest, SafeStopCancelsPendingDelayedCallback) {
    int fired = 0;
    BehaviourExtensions::SafeDelayExecute(host, host->routine, 0.5f, eng::Action<>([&] { ++fired; }));
    BehaviourExtensions::SafeStopRoutine(host, host->routine);
    w.Seconds(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(BehaviourExtensionsTest, IndependentDelayExecutesEachRunAfterTheirOwnDelay) {
    std::vector<std::pair<int, uint64_t>> fired;
    BehaviourExtensions::DelayExecute(host, 0.5f, eng::Action<>([&] {
                                          fired.push_back({1, eng::Time::frameCount()});
                                      }));
    BehaviourExtensions::DelayExecute(host, 0.25f, eng::Action<>([&] {
                                          fired.push_back({2, eng::Time::frameCount()});
                                      }));
    w.Seconds(1);
    ASSERT_EQ(fired.size(), 2u);
    // At 60 frames a second, 0.25 s is 15 frames and 0.5 s is 30, so the delay started second
    // fires first.
    EXPECT_EQ(fired[0], std::make_pair(2, uint64_t(15)));
    EXPECT_EQ(fired[1], std::make_pair(1, uint64_t(30)));
}

TEST_F(BehaviourExtensionsTest, EmptyCallbackWaitsThenEnds) {
    // The count is compared with its value beforehand, so routines that already run don't matter.
    const size_t before = eng::RoutineScheduler::Instance().RunningCount();
    BehaviourExtensions::DelayExecute(host, 0.5f, {});
    EXPECT_EQ(eng::RoutineScheduler::Instance().RunningCount(), before + 1);
    w.Frames(kFramesPerSecond / 2);
    EXPECT_EQ(eng::RoutineScheduler::Instance().RunningCount(), before);
}

TEST_F(BehaviourExtensionsTest, ZeroDelayRunsOnALaterResumeOnly) {
    int fired = 0;
    BehaviourExtensions::DelayExecute(host, 0.0f, eng::Action<>([&] { ++fired; }));
    // Even without a delay the callback doesn't run inside the call, so the caller can finish its
    // own work first.
    EXPECT_EQ(fired, 0);
    w.Frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(BehaviourExtensionsTest, DeactivationDropsPendingCallbackForGood) {
    int fired = 0;
    BehaviourExtensions::DelayExecute(host, 0.5f, eng::Action<>([&] { ++fired; }));
    w.Frames(10);
    // Twenty of the 30 frames are still to go here. Reactivating the object doesn't resume the
    // wait, because the routine was ended and not paused.
    object->SetActive(false);
    w.Frames(10);
    object->SetActive(true);
    w.Seconds(1);
    EXPECT_EQ(fired, 0);
}

TEST_F(BehaviourExtensionsTest, MissingOwnerIsReportedNotRun) {
    eng::LogCapture log;
    eng::RoutineHandle variable;
    BehaviourExtensions::SafeDelayExecute(nullptr, variable, 0.0f, {});
    BehaviourExtensions::DelayExecute(nullptr, 0.0f, {});
    // Without an owner nothing is started, so the variable stays empty and both calls leave a line
    // in the log.
    EXPECT_TRUE(variable.Empty());
    EXPECT_EQ(log.Count("no component to run the routine on"), 2u);
}

// Two routines sharing one wait object at overlapping times each wait their own full duration.
TEST_F(BehaviourExtensionsTest, SharedWaitObjectTimesEachRoutineSeparately) {
    const eng::WaitForSeconds wait(0.5f);
    std::vector<uint64_t> resumedAt;
    host->StartRoutine(WaitOnce(&wait, &resumedAt));
    w.Frames(10);
    host->StartRoutine(WaitOnce(&wait, &resumedAt));
    w.Seconds(1);
    // The first routine resumes at frame 30 and the second at 10 + 30 = 40, so the elapsed time
    // can't be kept in the shared wait object.
    EXPECT_EQ(resumedAt, (std::vector<uint64_t>{30, 40}));
}

// The kind of clock the delay uses, and whether the callback is due while game time stands still.
struct TimeScaleCase {
    bool useRealTime;
    bool expectFired;
};

class DelayUnderZeroTimeScale : public BehaviourExtensionsTest,
                                public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(DelayUnderZeroTimeScale, OnlyRealTimeRunsOut) {
    int fired = 0;
    eng::Time::SetTimeScale(0);
    BehaviourExtensions::DelayExecute(host, 0.5f, eng::Action<>([&] { ++fired; }), GetParam().useRealTime);
    w.Seconds(1);
    EXPECT_EQ(fired, GetParam().expectFired ? 1 : 0);
    // The time scale is global. A failed EXPECT doesn't leave the test, so this line is reached in
    // either case.
    eng::Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayUnderZeroTimeScale,
                         ::testing::Values(TimeScaleCase{false, false}, TimeScaleCase{true, true}));

}  // namespace
